// The window at a scale factor of 2: the editor's text and the graphs are
// drawn at the device pixel ratio, not drawn at 1 and scaled up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "app/frame.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/client_area.h"
#include "platform/qt/main_window.h"

namespace {

// True when some 2 x 2 block of device pixels inside `area` (logical
// pixels) is not of one colour: the picture has detail finer than a logical
// pixel, which a picture scaled up from ratio 1 never has.
bool hasDeviceDetail(const QImage& image, const QRect& area) {
  const int ratio = 2;
  for (int y = area.top() * ratio; y + 1 < (area.bottom() + 1) * ratio && y + 1 < image.height();
       y += ratio)
    for (int x = area.left() * ratio; x + 1 < (area.right() + 1) * ratio && x + 1 < image.width();
         x += ratio) {
      QRgb c = image.pixel(x, y);
      if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
        return true;
    }
  return false;
}

class HiDpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    argpassed.clear();
    window = std::make_unique<QuorvaWindow>();
    ASSERT_TRUE(QVA_OnCreate(*window, false));
    window->resize(640, 480);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    haschanged = 0;
    window.reset();
    MainWindow = nullptr;
  }
  std::unique_ptr<QuorvaWindow> window;
};

TEST_F(HiDpiTest, TheScreenHasRatio2) {
  EXPECT_EQ(window->devicePixelRatio(), 2);
}

TEST_F(HiDpiTest, EditorTextIsDrawnAtTheDeviceRatio) {
  QWidget* view = &window->client();
  QApplication::processEvents();
  QPixmap shot = view->grab();
  EXPECT_EQ(shot.devicePixelRatio(), 2);
  QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_GE(image.width(), 2 * view->width() - 1);
  // The first row: "    1: // Problem definition".
  EXPECT_TRUE(hasDeviceDetail(image, QRect(0, 0, 300, TextHeight)));
}

TEST_F(HiDpiTest, GraphsAreDrawnAtTheDeviceRatio) {
  ClearWin(InStatus, 0);
  LoadLines(InStatus,
            "graphxy\n:title Sine\n:vary x\n:xl 0\n:xr 6.3\n:yl -1\n:yh 1\n:quick\n:eq sin(x)\n");
  QImage graph;
  auto* timer = new QTimer;
  timer->setInterval(30);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    if (gwait == 0 || window->menuName() != "WMENU") return;
    QApplication::processEvents();
    QWidget* shown = window->client().currentWidget();
    graph = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    timer->stop();
    timer->deleteLater();
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(50, 50));
    if (gwait > 0) QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(50, 50));
  });
  timer->start();
  QVA_OnCommand(kCmdRun);
  ASSERT_FALSE(graph.isNull());
  // The title "Sine" stands centred in the first text row.
  EXPECT_TRUE(hasDeviceDetail(graph, QRect(0, 0, window->client().width(), 16)));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
