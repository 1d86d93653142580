// PROG, INS and VARS as widgets: contents, layout, and what their buttons do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_tables.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "platform/qt/assistant_dialogs.h"
#include "platform/qt/main_window.h"
#include "tests/support/run_program.h"

namespace {

// The window's services as a record; INS is the real widget, filled and
// confirmed as the user would.
class WidgetUi final : public AssistantDialogs, public VariablesDialogs {
 public:
  // Entry i goes into the edit field whose id is kFirstFieldId + i; entries without a matching
  // field are skipped.
  std::vector<std::string> type;  // what the user types into INS
  // True clicks the button with id 1, false the one with id 2.
  bool confirm = true;
  std::vector<std::string> helpKeywords, information, clipboard;
  std::vector<std::string> labels;  // texts INS showed
  int operandDialogs = 0;

  // Drives INS without a modal loop: the dialog is built but never shown or executed, and click()
  // runs its handlers before it returns. PROG and INS share this object, so what both report lands
  // in the same record.
  void runOperandDialog() override {
    operandDialogs++;
    InsDialog d(*this, nullptr);
    labels.clear();
    // Widgets are found by object name, the control's id in decimal. The walk ends at the first id
    // without a label, so labels holds an unbroken run in id order, from the latest INS alone.
    for (int id = kFirstStaticId; auto* l = d.findChild<QLabel*>(QString::number(id)); id++)
      labels.push_back(l->text().toStdString());
    for (std::size_t i = 0; i < type.size(); i++)
      if (auto* e = d.findChild<QLineEdit*>(QString::number(kFirstFieldId + static_cast<int>(i))))
        e->setText(QString::fromStdString(type[i]));
    d.findChild<QPushButton*>(confirm ? "1" : "2")->click();
  }
  std::string runEntryDialog(EntryDialog) override { return {}; }
  void showHelpKeyword(const std::string& k) override { helpKeywords.push_back(k); }
  void showInformation(const std::string& c, const std::string& t) override {
    // Caption and text are joined by a bar so that one string comparison can cover both.
    information.push_back(c + "|" + t);
  }
  bool setClipboardText(const std::string& text) override {
    clipboard.push_back(text);
    return true;
  }
};

// The engine's input buffer as it stands, with the empty line at its end: "beep" put into an empty
// input reads as {"beep", ""}.
std::vector<std::string> InputLines() {
  std::vector<std::string> lines;
  for (TextStruct* l = InStatus.firstline; l; l = l->nextline) lines.push_back(l->text);
  return lines;
}

// Null when no entry has exactly this text.
QListWidgetItem* Item(QListWidget* list, const char* text) {
  auto found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(AssistantWidgets, ProgListsTheCaptionsInOrder) {
  WidgetUi ui;
  ProgDialog d(ui, nullptr);
  EXPECT_EQ(d.windowTitle(), "Programming Assistant");
  QListWidget* list = d.findChild<QListWidget*>("101");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), static_cast<int>(ProgInit().size()));
  EXPECT_EQ(list->item(0)->text(), "Assign a value to a variable.");
  EXPECT_EQ(list->item(list->count() - 1)->text(), "Vector: Show the contents of one.");
  EXPECT_TRUE(d.findChild<QPushButton*>("998"));
}

TEST(AssistantWidgets, DoubleClickRunsInsAndTheListStaysOpen) {
  // The input buffer is global, so it is emptied first; otherwise lines from an earlier test would
  // show up in the comparison below.
  ResetEngine();
  WidgetUi ui;
  ui.type = {"i", "1", "10"};
  ProgDialog d(ui, nullptr);
  d.show();
  QListWidget* list = d.list();
  // The signal is emitted directly, so the test needs no mouse position or visible row.
  emit list->itemDoubleClicked(Item(list, "For loop: Start a for loop."));
  EXPECT_EQ(ui.operandDialogs, 1);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(InputLines(), (std::vector<std::string>{"for i=1 to 10", ""}));
  ASSERT_GE(ui.labels.size(), 3u);
  EXPECT_EQ(ui.labels.back(), "Please enter the final value:");
}

TEST(AssistantWidgets, OkWithoutSelectionClosesTheList) {
  WidgetUi ui;
  ProgDialog d(ui, nullptr);
  d.show();
  d.findChild<QPushButton*>("1")->click();
  EXPECT_EQ(ui.operandDialogs, 0);
  // A new QDialog's result is Rejected, so Accepted shows that the click itself closed the list.
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(AssistantWidgets, OkWithASelectionRunsIns) {
  ResetEngine();
  WidgetUi ui;
  ProgDialog d(ui, nullptr);
  // Setting the current item from code also selects it, unlike the focus case in
  // VarsOpensWithNothingSelected.
  d.list()->setCurrentItem(Item(d.list(), "Beep!"));
  d.findChild<QPushButton*>("1")->click();
  EXPECT_EQ(ui.operandDialogs, 1);
  EXPECT_EQ(InputLines(), (std::vector<std::string>{"beep", ""}));
}

TEST(AssistantWidgets, ProgHelpShowsTheMessage) {
  WidgetUi ui;
  ProgDialog d(ui, nullptr);
  d.findChild<QPushButton*>("998")->click();
  ASSERT_EQ(ui.information.size(), 1u);
  // rfind from position 0 can match only at the very start, so this tests the prefix and leaves
  // the rest of the message free to change.
  EXPECT_EQ(ui.information[0].rfind("Help|Use this dialog box", 0), 0u);
}

// INS is laid out by Qt layouts in the order of the template: each prompt's
// text above its field, the buttons below the last line.
TEST(AssistantWidgets, InsFollowsTheTemplateOrder) {
  // INS is told its instruction through this global, not by an argument, so it must be set before
  // the dialog is constructed.
  instr = "Assign a value to a variable.";
  WidgetUi ui;
  InsDialog d(ui, nullptr);
  d.show();
  // Pending layout and focus events must be handled before geometries and the focus widget mean
  // anything.
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Adding Instruction");
  auto* first = d.findChild<QLabel*>("101");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "The value of an expression is assigned to a");
  auto* prompt = d.findChild<QLabel*>("113");
  auto* a = d.findChild<QLineEdit*>("201");
  auto* b = d.findChild<QLineEdit*>("202");
  ASSERT_TRUE(prompt && a && b);
  EXPECT_EQ(prompt->text(), "Please enter the name of the variable (or element):");
  EXPECT_TRUE(d.findChild<QLabel*>("114"));
  EXPECT_FALSE(d.findChild<QLabel*>("115"));  // the unused statics are not made
  EXPECT_FALSE(d.findChild<QLineEdit*>("203"));
  // The chain runs down the dialog: 113, 201, 114, 202, then the Help button 998. y grows
  // downwards and bottom() is a widget's last pixel row, so a strict less-than means no two of
  // them share a row.
  EXPECT_LT(prompt->geometry().bottom(), a->geometry().top());
  EXPECT_LT(a->geometry().bottom(), d.findChild<QLabel*>("114")->geometry().top());
  EXPECT_LT(d.findChild<QLabel*>("114")->geometry().bottom(), b->geometry().top());
  auto* help = d.findChild<QPushButton*>("998");
  EXPECT_LT(b->geometry().bottom(), help->geometry().top());
  EXPECT_EQ(a, QApplication::focusWidget());
  // Screen readers name each field by its prompt.
  EXPECT_EQ(a->accessibleName(), prompt->text());
}

// Every text of every template shows whole at small, usual and large fonts:
// no label is narrower than its text or reaches past the dialog.
TEST(AssistantWidgets, InsTextsShowWholeAtEveryFontSize) {
  // The font belongs to the whole application; it is put back at the end so that later tests are
  // not laid out at 16 points.
  const QFont original = QApplication::font();
  for (int points : {7, 10, 16}) {
    QFont font = original;
    font.setPointSize(points);
    QApplication::setFont(font);
    for (const std::string& caption : ProgInit()) {
      instr = caption;
      WidgetUi ui;
      InsDialog d(ui, nullptr);
      d.show();
      QApplication::processEvents();
      for (QLabel* label : d.findChildren<QLabel*>()) {
        // Names the instruction, size and label in a failure, which the bare widths would not
        // identify.
        SCOPED_TRACE(caption + " at " + std::to_string(points) + " points: " +
                     label->text().toStdString());
        QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), metrics.height());
        // A label's geometry is in its parent's coordinates, so comparing it with d.rect() relies
        // on the controls being direct children of the dialog.
        EXPECT_TRUE(d.rect().contains(label->geometry()));
      }
      for (QPushButton* button : d.findChildren<QPushButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_TRUE(d.rect().contains(button->geometry()));
      }
    }
  }
  QApplication::setFont(original);
}

TEST(AssistantWidgets, InsHelpAndCancel) {
  ResetEngine();
  instr = "Curve fitting: Set the tolerance.";
  WidgetUi ui;
  {
    InsDialog d(ui, nullptr);
    d.findChild<QPushButton*>("998")->click();
    d.findChild<QPushButton*>("2")->click();
  }
  EXPECT_EQ(ui.helpKeywords, std::vector<std::string>{"tolerances"});
  // An empty input still has one empty line; Cancel has added nothing to it.
  EXPECT_EQ(InputLines(), std::vector<std::string>{""});
}

TEST(AssistantWidgets, EntryDialogsAreResources) {
  for (EntryDialog kind : {EntryDialog::Matrix, EntryDialog::Polynomial, EntryDialog::Vector}) {
    const DialogTemplate& t = FindDialog(EntryDialogName(kind));
    SCOPED_TRACE(t.name);
    ASSERT_FALSE(t.controls.empty());
    // Both flags gather over all controls, so their order in the template does not matter.
    bool edit = false, ok = false;
    for (const DialogControl& c : t.controls) {
      edit = edit || (c.kind == DialogControl::Kind::Edit && c.id == kEntryFieldId);
      ok = ok || (c.kind == DialogControl::Kind::Button && c.id == 1);
    }
    EXPECT_TRUE(edit);
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(FindDialog("COLM").caption, "Enter Matrix Rows");
  EXPECT_EQ(FindDialog("COLP").caption, "Enter Polynomial Coefficients");
  EXPECT_EQ(FindDialog("COLV").caption, "Enter Vector Elements");
}

TEST(AssistantWidgets, VarsShowsTheSelectedVariable) {
  ResetEngine();
  RunProgram("x=2\nmakemat m\n:rows 2\n:cols 3\n");
  // Made directly in the variable store, to prove that names starting with "$" are kept out of the
  // list.
  CreateMatrix("$1", 1, 1);
  WidgetUi ui;
  VarsDialog d(ui, nullptr);
  EXPECT_EQ(d.windowTitle(), "Active Variables");
  QListWidget* list = d.list();
  ASSERT_EQ(list->count(), 4);  // e, m, pi, x: no "$" names
  EXPECT_EQ(list->item(0)->text(), "e");
  // Looks the label up at each call, so it reads the text as the latest selection left it.
  auto text = [&](const char* id) { return d.findChild<QLabel*>(id)->text().toStdString(); };
  EXPECT_EQ(text("102"), "-");
  list->setCurrentItem(Item(list, "m"));
  EXPECT_EQ(text("102"), "2");
  EXPECT_EQ(text("103"), "3");
  EXPECT_EQ(text("104"), std::string(22, ' ') + "0");
  list->setCurrentItem(Item(list, "x"));
  EXPECT_EQ(text("104"), std::string(22, ' ') + "2");
  d.findChild<QPushButton*>("105")->click();
  // The copied line is laid out wider than the label: 27 blanks and the digit make 28 columns,
  // against 23 in the dialog, and a line feed ends it.
  EXPECT_EQ(ui.clipboard, std::vector<std::string>{std::string(27, ' ') + "2\n"});
  d.findChild<QPushButton*>("998")->click();
  ASSERT_EQ(ui.information.size(), 1u);
}

// As it opens, the list takes the focus, which makes its first entry current
// without selecting it: the fields stay "-" until the user selects a name.
TEST(AssistantWidgets, VarsOpensWithNothingSelected) {
  ResetEngine();
  WidgetUi ui;
  VarsDialog d(ui, nullptr);
  d.show();
  // Qt gives keyboard focus only within the active window, so the dialog is activated before the
  // list asks for it.
  QApplication::setActiveWindow(&d);
  d.list()->setFocus();
  QApplication::processEvents();
  auto text = [&](const char* id) { return d.findChild<QLabel*>(id)->text().toStdString(); };
  EXPECT_TRUE(d.list()->selectedItems().isEmpty());
  EXPECT_EQ(text("102"), "-");
  EXPECT_EQ(text("103"), "-");
  EXPECT_EQ(text("104"), "-");
  // Copy goes by the selection, so a merely current entry must not reach the clipboard.
  d.findChild<QPushButton*>("105")->click();
  EXPECT_TRUE(ui.clipboard.empty());
}

TEST(AssistantWidgets, VarsCopyWithoutSelectionCopiesNothing) {
  ResetEngine();
  WidgetUi ui;
  VarsDialog d(ui, nullptr);
  // Unlike in the test above, the dialog is never shown and its list never focused.
  d.findChild<QPushButton*>("105")->click();
  EXPECT_TRUE(ui.clipboard.empty());
}

TEST(AssistantWidgets, TheMainWindowProvidesTheDialogs) {
  // An earlier window may have left this pointer set; clearing it proves that the constructor
  // below is what fills it.
  AssistantWindow = nullptr;
  QuorvaWindow window;
  EXPECT_NE(AssistantWindow, nullptr);
}
