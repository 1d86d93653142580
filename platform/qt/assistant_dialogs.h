// The Programming Assistant's dialogs PROG and INS and the variables viewer
// VARS on Qt. Each widget only turns clicks into the events of its procedure
// in assistant/ (PROGDLGPROC, INSDLGPROC, VARSDLGPROC).
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

#include "app/assistant_entry.h"
#include "assistant/programming_assistant.h"
#include "assistant/variables_viewer.h"

class QLabel;
class QLineEdit;
class QListWidget;

// PROG: the sorted instruction list.
class ProgDialog final : public QDialog {
 public:
  ProgDialog(AssistantDialogs& ui, QWidget* parent);
  QListWidget* list() const { return m_list; }

 private:
  QListWidget* m_list;
};

// INS: laid out at construction from the template of instr, the template's
// lines in their order.
class InsDialog final : public QDialog {
 public:
  InsDialog(AssistantDialogs& ui, QWidget* parent);
  // The template's lines the dialog was built from.
  const InsLayout& layout() const { return m_layout; }

 private:
  std::vector<std::string> fieldTexts() const;

  InsLayout m_layout;
  std::vector<QLineEdit*> m_fields;
};

// VARS: the active variables, the selected one's size and first element.
class VarsDialog final : public QDialog {
 public:
  VarsDialog(VariablesDialogs& ui, QWidget* parent);
  QListWidget* list() const { return m_list; }

 private:
  void showSelected();

  QListWidget* m_list;
  QLabel* m_rows;
  QLabel* m_columns;
  QLabel* m_element;
};

// Makes these dialogs the window's, owned by owner (the main window).
void InstallAssistantDialogs(QWidget* owner);
