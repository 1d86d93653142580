// Hands the keyboard back after a modal dialog: to the widget that had it
// when the dialog opened, or else to the main window's editor. Without it the
// window manager may leave no window active, and typing goes nowhere.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

class ModalFocus {
 public:
  // fallback: the widget that takes the keyboard when nothing had it.
  explicit ModalFocus(QWidget* fallback)
      : m_focus(QApplication::focusWidget()), m_fallback(fallback) {
    if (!m_focus) m_focus = fallback;
  }
  ~ModalFocus() {
    QWidget* target = m_focus ? m_focus.data() : m_fallback.data();
    if (!target || !target->isVisible()) return;
    QWidget* window = target->window();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    target->setFocus(Qt::OtherFocusReason);
  }
  ModalFocus(const ModalFocus&) = delete;
  ModalFocus& operator=(const ModalFocus&) = delete;

 private:
  QPointer<QWidget> m_focus;
  QPointer<QWidget> m_fallback;
};
