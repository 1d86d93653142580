// The assistant's and the viewer's dialogs as Qt widgets.
#include "platform/qt/assistant_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/modal_focus.h"

namespace {

// Builds three modal dialogs from Qt widgets and turns their button clicks into calls on
// toolkit-free functions. InstallAssistantDialogs publishes one long-lived object through
// AssistantWindow, and each of its run methods creates a dialog and blocks until it closes. The
// constructors fill their widgets from the Init functions, and their handlers pass the chosen text
// and the ui reference to functions such as ProgOk and InsOk. Numeric ids, stored as Qt object
// names, identify the buttons, lists and fields.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Qt makes a dialog's push buttons auto-default, which lets a focused one take over as the
// default; switching that off leaves the role with the button given setDefault, which is OK in
// each dialog here.
QPushButton* button(QWidget* parent, const char* text, int id) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  b->setAutoDefault(false);
  return b;
}

// Qt tracks the current item and the selection separately, so an item that is merely current
// counts as no choice and gives nullopt.
std::optional<std::string> selectedText(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) return std::nullopt;
  return item->text().toStdString();
}

class QtAssistantDialogs final : public AssistantWindowDialogs {
 public:
  // A QPointer turns null when its widget is destroyed, so a dialog opened after that gets no
  // parent instead of a dangling one.
  QPointer<QWidget> owner;

  // Each dialog belongs to the one that opened it: INS to PROG, VARS to the window.
  static QWidget* parentFor(QWidget* fallback) {
    // The new dialog is not shown yet at this point, so the active modal widget can only be one
    // that was already open.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : fallback;
  }
  void runInstructionList(AssistantDialogs& ui) override {
    // Declared before the dialog, so it is destroyed after the dialog is gone; the other two run
    // methods keep the same order.
    ModalFocus focus(owner);
    // The dialog lives on the stack and exec blocks, so the handlers that hold ui by reference
    // cannot outlive this call.
    ProgDialog d(ui, parentFor(owner));
    d.exec();
  }
  void runOperandDialog(AssistantDialogs& ui) override {
    ModalFocus focus(owner);
    InsDialog d(ui, parentFor(owner));
    d.exec();
  }
  void runVariablesDialog(VariablesDialogs& ui) override {
    ModalFocus focus(owner);
    VarsDialog d(ui, parentFor(owner));
    d.exec();
  }
};

}  // namespace

ProgDialog::ProgDialog(AssistantDialogs& ui, QWidget* parent) : QDialog(parent) {
  setObjectName("PROG");
  setWindowTitle(kProgCaption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(kProgPrompt, this));
  m_list = new QListWidget(this);
  m_list->setObjectName(QString::number(kListBoxId));
  m_list->setAccessibleName(kProgPrompt);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (const std::string& caption : ProgInit()) m_list->addItem(qs(caption));
  m_list->setMinimumSize(360, 260);
  layout->addWidget(m_list);
  auto* row = new QHBoxLayout;
  QPushButton* ok = button(this, "OK", 1);
  QPushButton* cancel = button(this, "Cancel", 2);
  QPushButton* help = button(this, "Help", kHelpButtonId);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  // Double-clicking passes on the item's own text and does not call accept, so the list stays open
  // afterwards.
  connect(m_list, &QListWidget::itemDoubleClicked, this,
          [&ui](QListWidgetItem* item) { ProgDoubleClick(item->text().toStdString(), ui); });
  connect(ok, &QPushButton::clicked, this, [this, &ui] {
    // Runs before accept, while this dialog is still the active modal one, so parentFor would
    // choose it for a dialog opened from here.
    ProgOk(selectedText(m_list), ui);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [&ui] { ProgHelp(ui); });
}

InsDialog::InsDialog(AssistantDialogs& ui, QWidget* parent)
    : QDialog(parent), m_layout(InsInit()) {
  setObjectName("INS");
  setWindowTitle(kInsCaption);
  // The template's lines in order, each prompt with its field below it; Qt's
  // layout sizes the dialog so that every text shows whole at any font.
  auto* column = new QVBoxLayout(this);
  column->setSpacing(2);
  // Labels and fields are numbered independently: if only the second and third of three statics
  // are prompts, the labels take kFirstStaticId to kFirstStaticId + 2, and the fields take
  // kFirstFieldId and kFirstFieldId + 1.
  int id = kFirstStaticId;
  int fieldId = kFirstFieldId;
  for (const InsStatic& s : m_layout.statics) {
    auto* label = new QLabel(qs(s.text), this);
    label->setObjectName(QString::number(id++));
    // Without this Qt guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    if (!s.prompt) continue;
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(fieldId++));
    edit->setMaxLength(kMaxFieldTextLength);
    edit->setAccessibleName(label->text());
    label->setBuddy(edit);
    column->addWidget(edit);
    column->addSpacing(4);
    // Kept in template order, which fieldTexts relies on to return the texts in that same order.
    m_fields.push_back(edit);
  }
  QPushButton* ok = button(this, "OK", 1);
  QPushButton* cancel = button(this, "Cancel", 2);
  QPushButton* help = button(this, "Help", kHelpButtonId);
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  row->addStretch();
  column->addSpacing(6);
  column->addLayout(row);
  // Holds the dialog at its size hint, so the user cannot resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  // Centred on the desktop, never above its top edge.
  QSize size = sizeHint();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect desk = screen->availableGeometry();
    // The centring works from sizes alone, so the origin of the available area is added
    // afterwards: with a top of 25 and at.y of 100 the dialog goes to 125.
    ScreenPoint at = CentreOnDesktop(size.width(), size.height(), desk.width(), desk.height());
    move(desk.left() + at.x, desk.top() + at.y);
  }
  // A template without prompts leaves the vector empty, and front() would then be undefined.
  if (!m_fields.empty()) m_fields.front()->setFocus();
  connect(ok, &QPushButton::clicked, this, [this, &ui] {
    InsOk(fieldTexts(), ui);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [&ui] { InsHelp(ui); });
}

// An empty field still yields an empty string, so each text keeps the position of its prompt.
std::vector<std::string> InsDialog::fieldTexts() const {
  std::vector<std::string> texts;
  for (const QLineEdit* e : m_fields) texts.push_back(e->text().toStdString());
  return texts;
}

// OK and Cancel both just close this dialog; Copy and Help act through ui and leave it open.
VarsDialog::VarsDialog(VariablesDialogs& ui, QWidget* parent) : QDialog(parent) {
  setObjectName("VARS");
  setWindowTitle(kVarsCaption);
  auto* outer = new QHBoxLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QString::number(kVarsListId));
  m_list->setAccessibleName(kVarsCaption);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (const std::string& name : VarsInit()) m_list->addItem(qs(name));
  outer->addWidget(m_list);
  auto* right = new QVBoxLayout;
  auto* grid = new QGridLayout;
  // Adds one caption and value row and returns the value label, which the constructor keeps so
  // that showSelected can rewrite it.
  auto field = [this, grid](int row, const char* caption, int id) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* value = new QLabel(kVarsNoValue, this);
    value->setObjectName(QString::number(id));
    value->setAccessibleName(caption);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    return value;
  };
  m_rows = field(0, "Number of rows:", kVarsRowsId);
  m_columns = field(1, "Number of columns:", kVarsColumnsId);
  m_element = field(2, "Value of element [1][1]:", kVarsElementId);
  m_element->setFont(QFont("Courier New"));
  right->addLayout(grid);
  QPushButton* copy = button(this, "Copy to Clipboard", kVarsCopyId);
  QPushButton* ok = button(this, "OK", 1);
  QPushButton* cancel = button(this, "Cancel", 2);
  QPushButton* help = button(this, "Help", kVarsHelpId);
  ok->setDefault(true);
  right->addWidget(copy);
  right->addStretch();
  right->addWidget(ok);
  right->addWidget(cancel);
  right->addWidget(help);
  outer->addLayout(right);
  // The fields follow the selection, not the current item: the list makes its
  // first entry current when it takes the focus, without selecting it.
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showSelected(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { showSelected(); });
  connect(copy, &QPushButton::clicked, this, [this, &ui] { VarsCopy(selectedText(m_list), ui); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [&ui] { VarsHelp(ui); });
}

// Runs on each selection change and puts the placeholder back in all three fields when nothing is
// selected.
void VarsDialog::showSelected() {
  std::optional<std::string> name = selectedText(m_list);
  if (!name) {
    for (QLabel* field : {m_rows, m_columns, m_element}) field->setText(kVarsNoValue);
    return;
  }
  if (auto s = VarsSelect(*name)) {
    m_rows->setText(qs(s->rows));
    m_columns->setText(qs(s->columns));
    m_element->setText(qs(s->element));
  }
}

// The static object is created on the first call; a later call only replaces the owner and
// publishes the same object again.
void InstallAssistantDialogs(QWidget* owner) {
  static QtAssistantDialogs dialogs;
  dialogs.owner = owner;
  AssistantWindow = &dialogs;
}
