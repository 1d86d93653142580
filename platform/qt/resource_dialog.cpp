// Dialog construction from templates.
#include "platform/qt/resource_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Drawn once, on the first call, and shared by later calls. QPixmap needs a running
// QGuiApplication, so don't call this during static initialisation.
QIcon QuorvaIcon() {
  static const QIcon icon = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 160));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(7, 6, 16, 16);
    p.drawLine(18, 18, 26, 27);
    return QIcon(pixmap);
  }();
  return icon;
}

// Texts and edits stack in template order in one column, and icons go beside it. The buttons
// collect in their own row, which is added after the loop, so they end up at the bottom wherever
// the template lists them.
ResourceDialog::ResourceDialog(const DialogTemplate& t, const DialogFields& fields,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromStdString(t.name));
  if (t.caption.empty())
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  else
    setWindowTitle(QString::fromStdString(t.caption));
  auto* outer = new QHBoxLayout(this);
  auto* column = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QLabel* lastText = nullptr;  // names the edit field after it
  for (const DialogControl& c : t.controls) {
    // A value in fields replaces the template's text, but only for ids from 0 up: a control with
    // id -1 keeps c.text even if fields has an entry for -1.
    auto initial = fields.find(c.id);
    QString text = QString::fromStdString(initial != fields.end() && c.id >= 0 ? initial->second
                                                                                 : c.text);
    switch (c.kind) {
      case DialogControl::Kind::Icon: {
        auto* icon = new QLabel(this);
        icon->setPixmap(QuorvaIcon().pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        outer->addWidget(icon);
        break;
      }
      case DialogControl::Kind::Text: {
        auto* label = new QLabel(text, this);
        if (c.id >= 0) label->setObjectName(QString::number(c.id));
        column->addWidget(label);
        lastText = label;
        break;
      }
      case DialogControl::Kind::Edit: {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::number(c.id));
        // A length of 0 or less keeps QLineEdit's own limit.
        if (c.length > 0) edit->setMaxLength(c.length);
        edit->setMinimumWidth(320);
        if (lastText) {
          lastText->setBuddy(edit);
          edit->setAccessibleName(lastText->text());
        }
        m_edits[c.id] = edit;
        column->addWidget(edit);
        break;
      }
      case DialogControl::Kind::Button: {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(c.id));
        button->setDefault(c.isDefault);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus instead of the template's default.
        button->setAutoDefault(c.isDefault);
        // Copied because c refers into the template, which may be gone by the time of the click.
        // The id becomes the dialog's result code.
        int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        buttons->addWidget(button);
        break;
      }
    }
  }
  column->addLayout(buttons);
  outer->addLayout(column);
  if (t.caption.empty()) {
    // The class selector keeps the border off the child widgets.
    setStyleSheet("ResourceDialog { border: 2px solid black; background: white; }");
    outer->setContentsMargins(18, 14, 18, 14);
    QFont big = font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    // Finds only labels that already exist, so this has to follow the loop.
    for (QLabel* l : findChildren<QLabel*>()) l->setFont(big);
  }
  if (!m_edits.empty()) m_edits.begin()->second->setFocus();
}

void ResourceDialog::mousePressEvent(QMouseEvent* event) {
  if (m_dismiss) {
    m_dismiss();
    return;
  }
  QDialog::mousePressEvent(event);
}

void ResourceDialog::keyPressEvent(QKeyEvent* event) {
  // With m_dismiss set, any key ends here, even Escape, which QDialog would otherwise turn into
  // reject().
  if (m_dismiss) {
    m_dismiss();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ResourceDialog::readFields(DialogFields& fields) const {
  // Overwrites or adds the entries of the edit fields; entries under other ids stay as they were.
  for (const auto& [id, edit] : m_edits) fields[id] = edit->text().toStdString();
}
