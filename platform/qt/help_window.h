// The help window: the contents page, a keyword index with a search field,
// and the topic text. The topics are the help text of resources/help.
#pragma once

#include <QWidget>
#include <string>

struct HelpTopic;
class QLineEdit;
class QListWidget;
class QTextBrowser;

class HelpWindow final : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // False when there is no help text at all.
  static bool available();
  void showContents();
  // The keyword search: the topic the keyword leads to.
  void showKeyword(const std::string& keyword);
  // The name of the topic shown.
  QString topicName() const { return m_topic; }
  QString searchText() const;

 private:
  void showTopic(const HelpTopic& topic);
  void fillIndex(const QString& filter);

  QLineEdit* m_search;
  QListWidget* m_index;
  QTextBrowser* m_text;
  QString m_topic;
};

// A topic as HTML; the contents page links every topic of its subjects.
QString HelpTopicHtml(const HelpTopic& topic);
