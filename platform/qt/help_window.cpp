// The help window.
#include "platform/qt/help_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "assistant/help_topics.h"
#include "platform/qt/resource_dialog.h"

namespace {

// Written by link and checked when an anchor is clicked.
const char kLinkScheme[] = "topic";
const QString kHelpTitle = QStringLiteral("Quorva Help");

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The name is percent-encoded to fit the address, and url.path() decodes it again on a click.
// Passing the strings to a single arg call matters: a "/" becomes "%2F", whose "%2" a chained call
// could take for a placeholder.
QString link(const HelpTopic& t) {
  return QString("<a href=\"%1:%2\">%3</a>")
      .arg(kLinkScheme, QString::fromLatin1(QUrl::toPercentEncoding(qs(t.name))),
           qs(t.title).toHtmlEscaped());
}

// Every keyword with the topic it leads to, in sorted order.
std::vector<std::pair<std::string, const HelpTopic*>> keywordIndex() {
  // The pairs point into the topics HelpTopics() gives, which must outlive the index.
  std::vector<std::pair<std::string, const HelpTopic*>> index;
  for (const HelpTopic& t : HelpTopics())
    for (const std::string& k : t.keys) index.emplace_back(k, &t);
  // Only the keywords are compared, byte by byte, so capitals precede small letters. A keyword of
  // two topics stays in twice, in no fixed order between them.
  std::sort(index.begin(), index.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return index;
}

}  // namespace

QString HelpTopicHtml(const HelpTopic& topic) {
  if (topic.name == kContentsTopic) {
    QString html = "<h2>" + qs(topic.title).toHtmlEscaped() + "</h2>";
    std::string text = topic.text;
    // The text before the first list item is the introduction; the list itself is replaced by
    // links built from HelpContents(). Without a list, find gives npos and substr takes the whole
    // text.
    std::size_t list = text.find("\n- ");
    // Escaping comes before the paragraph tags are put in, or they would be shown as text.
    html += "<p>" + qs(text.substr(0, list)).toHtmlEscaped().replace("\n\n", "</p><p>") + "</p>";
    for (const HelpSubject& s : HelpContents()) {
      html += "<h3>" + qs(s.name).toHtmlEscaped() + "</h3><p>";
      for (const HelpTopic* t : s.topics) html += link(*t) + "<br>";
      html += "</p>";
    }
    return html;
  }
  // The preformatted block keeps the page's spaces and line breaks.
  return "<pre>" + qs(HelpPageText(topic)).toHtmlEscaped() + "</pre>";
}

bool HelpWindow::available() { return FindHelpTopic(kContentsTopic) != nullptr; }

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setWindowTitle(kHelpTitle);
  setWindowIcon(QuorvaIcon());
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* contents = new QPushButton("&Contents", this);
  m_search = new QLineEdit(this);
  m_index = new QListWidget(this);
  m_text = new QTextBrowser(this);
  // The browser would otherwise try to load a topic link as a document; now a click just emits
  // anchorClicked.
  m_text->setOpenLinks(false);
  left->addWidget(contents);
  left->addWidget(new QLabel("Search for a keyword:", this));
  left->addWidget(m_search);
  left->addWidget(m_index);
  layout->addLayout(left, 1);
  layout->addWidget(m_text, 3);
  resize(780, 540);
  // Escape and Ctrl+W close the help, as they close a document's window.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  fillIndex(QString());
  connect(contents, &QPushButton::clicked, this, [this] { showContents(); });
  // textEdited reports typing but not setText, so showKeyword can fill the field without filtering
  // the list.
  connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { fillIndex(t); });
  connect(m_search, &QLineEdit::returnPressed, this,
          [this] { showKeyword(m_search->text().toStdString()); });
  connect(m_index, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showKeyword(item->text().toStdString()); });
  // toStdString copies the text before the call, which matters because showKeyword rebuilds the
  // list and so deletes the clicked item.
  connect(m_index, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showKeyword(item->text().toStdString()); });
  connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Links of another scheme are ignored, and a name without a topic leaves the page as it is.
    if (url.scheme() != kLinkScheme) return;
    if (const HelpTopic* t = FindHelpTopic(url.path().toStdString())) showTopic(*t);
  });
}

QString HelpWindow::searchText() const { return m_search->text(); }

void HelpWindow::fillIndex(const QString& filter) {
  m_index->clear();
  for (const auto& entry : keywordIndex()) {
    QString k = qs(entry.first);
    // The match is on the beginning and is case-sensitive: "gr" keeps "graph" but not "Graph".
    if (filter.isEmpty() || k.startsWith(filter)) m_index->addItem(k);
  }
}

void HelpWindow::showTopic(const HelpTopic& topic) {
  m_topic = qs(topic.name);
  // A title that names the help already (the contents) stands alone.
  QString title = qs(topic.title);
  setWindowTitle(title.startsWith(kHelpTitle) ? title : title + " - " + kHelpTitle);
  m_text->setHtml(HelpTopicHtml(topic));
}

void HelpWindow::showContents() { showTopic(HelpTopicForKeyword("")); }

void HelpWindow::showKeyword(const std::string& keyword) {
  m_search->setText(qs(keyword));
  // The full list comes back first, since a filtered one might lack the keyword.
  fillIndex(QString());
  auto items = m_index->findItems(qs(keyword), Qt::MatchExactly);
  // Of equal keywords the first is selected; with no match nothing is, yet a topic is still shown.
  if (!items.isEmpty()) m_index->setCurrentItem(items.first());
  showTopic(HelpTopicForKeyword(keyword));
}
