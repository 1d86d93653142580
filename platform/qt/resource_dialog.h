// Dialogs built from their templates in resources/dialogs.txt.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "app/frame_window.h"
#include "app/resource_tables.h"

class QLineEdit;
class QLabel;

class ResourceDialog final : public QDialog {
  Q_OBJECT

 public:
  // Texts and edit fields start with fields' values for their ids.
  ResourceDialog(const DialogTemplate& t, const DialogFields& fields, QWidget* parent);
  // The edit fields' texts by id.
  void readFields(DialogFields& fields) const;
  // Closes as if button id was pressed.
  void press(int id) { done(id); }
  void reject() override { done(2); }
  // For a dialog without buttons: what a click or a key on it does.
  void setDismissedBy(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::map<int, QLineEdit*> m_edits;
  std::function<void()> m_dismiss;
};

// The application icon QVICON.
QIcon QuorvaIcon();
