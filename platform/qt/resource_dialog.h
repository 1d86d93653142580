// Dialogs built from their templates in resources/dialogs.txt.
#pragma once

#include <QDialog>
#include <map>

#include "app/frame_window.h"
#include "app/resource_tables.h"

class QLineEdit;
class QLabel;

class ResourceDialog final : public QDialog {
 public:
  // Texts and edit fields start with fields' values for their ids.
  ResourceDialog(const DialogTemplate& t, const DialogFields& fields, QWidget* parent);
  // The edit fields' texts by id.
  void readFields(DialogFields& fields) const;
  // Closes as if button id was pressed.
  void press(int id) { done(id); }
  void reject() override { done(2); }

 private:
  std::map<int, QLineEdit*> m_edits;
};

// The application icon QVICON.
QIcon QuorvaIcon();
