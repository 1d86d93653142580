// Batch graphs as SVG and PDF drawings: valid files of the picture's size,
// text kept as text, and, drawn as pixels by rsvg-convert and pdftoppm, the
// frame, the grid and the curves of the PNG picture of the same graph within
// a pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run_state.h"
#include "platform/headless/batch_host.h"
#include "platform/qt/offscreen_gui.h"
#include "platform/qt/painter_canvas.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(QUORVA_TEST_DATA_DIR) / ".." / ".." / "examples" / "graphxy.qvi";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Every tool named is installed (scripts/deps.sh); CI fails without one,
// another machine skips.
#define REQUIRE_TOOLS(...)                                                             \
  for (const char* tool : {__VA_ARGS__})                                               \
    if (!have(tool)) {                                                                 \
      if (std::getenv("CI")) FAIL() << tool << " is not installed (scripts/deps.sh)";  \
      GTEST_SKIP() << tool << " is not installed (scripts/deps.sh)";                  \
    }

double distance(QRgb a, QRgb b) {
  double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

const QRgb kWhite = qRgb(255, 255, 255);

// A pixel shows a figure's colour when it is nearer that colour than white:
// at least half covered by a line of that colour.
bool shows(QRgb pixel, QRgb colour) { return distance(pixel, colour) < distance(pixel, kWhite); }

// Rows (or columns) that are lines across the plot: more than half their
// pixels black. The frame and the grid.
std::vector<int> gridLines(const QImage& image, bool rows) {
  std::vector<int> lines;
  int n = rows ? image.height() : image.width();
  int length = rows ? image.width() : image.height();
  for (int i = 0; i < n; i++) {
    int black = 0;
    for (int j = 0; j < length; j++)
      if (shows(rows ? image.pixel(j, i) : image.pixel(i, j), qRgb(0, 0, 0)) &&
          distance(rows ? image.pixel(j, i) : image.pixel(i, j), qRgb(0, 0, 0)) < 100)
        black++;
    if (2 * black > length) lines.push_back(i);
  }
  return lines;
}

struct Mismatch {
  int missing = 0;  // figure pixels of the PNG not shown within a pixel
  int extra = 0;    // dark pixels of the drawing with no figure pixel within a pixel
  int figure = 0;   // figure pixels compared
};

// Compares the drawing with the PNG inside the frame (where no text is).
Mismatch compare(const QImage& png, const QImage& drawn, int left, int top, int right, int bottom) {
  Mismatch m;
  auto near = [&](const QImage& image, int x, int y, auto test) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
            test(image.pixel(px, py)))
          return true;
      }
    return false;
  };
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) {
      QRgb p = png.pixel(x, y);
      if (p != kWhite) {
        m.figure++;
        if (!near(drawn, x, y, [&](QRgb d) { return shows(d, p); })) m.missing++;
      }
      QRgb d = drawn.pixel(x, y);
      if (distance(d, kWhite) > 160 && !near(png, x, y, [](QRgb q) { return q != kWhite; }))
        m.extra++;
    }
  return m;
}

class GraphFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quorva-graph-formats-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    SetHost(nullptr);
    fs::remove_all(dir);
  }
  // Runs the graph example in batch mode, its graph saved in the format.
  void draw(GraphFormat format, const std::string& program) {
    ResetEngine();
    BatchHost batch(nullptr, stderr, MakeOffscreenPicture);
    batch.setGraphDirectory((dir / GraphFormatExtension(format)).string());
    batch.setGraphFormat(format);
    SetHost(&batch);
    RunProgram(program);
    SetHost(nullptr);
    EXPECT_EQ(errnum, 7u);
    EXPECT_FALSE(batch.writeFailures());
  }
  int run(const std::string& command) { return std::system(command.c_str()); }
  fs::path dir;
};

TEST_F(GraphFormats, DrawingsMatchThePicture) {
  REQUIRE_TOOLS("xmllint", "rsvg-convert", "pdftoppm", "pdftotext");
  const std::string program = readFile(kExample);
  ASSERT_FALSE(program.empty());
  for (GraphFormat f : {GraphFormat::Png, GraphFormat::Svg, GraphFormat::Pdf}) draw(f, program);
  const fs::path png = dir / "png" / "graph-1.png";
  const fs::path svg = dir / "svg" / "graph-1.svg";
  const fs::path pdf = dir / "pdf" / "graph-1.pdf";
  ASSERT_TRUE(fs::exists(png) && fs::exists(svg) && fs::exists(pdf));

  // Valid XML, 640 x 480 pixel units, the text as text elements.
  EXPECT_EQ(run("xmllint --noout '" + svg.string() + "'"), 0);
  std::string svgText = readFile(svg);
  EXPECT_NE(svgText.find("viewBox=\"0 0 640 480\""), std::string::npos);
  EXPECT_NE(svgText.find("font-family=\"Liberation Mono\""), std::string::npos);
  EXPECT_NE(svgText.find(">T</text>"), std::string::npos);  // the title's first letter
  // A PDF page of 640 x 480 points whose text can be extracted.
  EXPECT_EQ(readFile(pdf).rfind("%PDF-", 0), 0u);
  ASSERT_EQ(run("pdftotext -layout '" + pdf.string() + "' '" + (dir / "pdf.txt").string() + "'"), 0);
  std::string pdfText = readFile(dir / "pdf.txt");
  std::string letters;
  for (char c : pdfText)
    if (c != ' ' && c != '\n') letters += c;
  EXPECT_NE(letters.find("Twothrowsandtheirparabolas"), std::string::npos) << pdfText;
  EXPECT_NE(letters.find("time"), std::string::npos);

  ASSERT_EQ(run("rsvg-convert '" + svg.string() + "' -o '" + (dir / "svg.png").string() + "'"), 0);
  ASSERT_EQ(run("pdftoppm -r 72 -png -singlefile '" + pdf.string() + "' '" +
                (dir / "pdf").string() + "'"),
            0);
  const QImage picture = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(640, 480));
  const std::vector<int> rows = gridLines(picture, true), columns = gridLines(picture, false);
  ASSERT_GE(rows.size(), 3u);
  ASSERT_GE(columns.size(), 3u);
  for (const char* drawing : {"svg.png", "pdf.png"}) {
    SCOPED_TRACE(drawing);
    QImage drawn =
        QImage(QString::fromStdString((dir / drawing).string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), picture.size());
    // The frame and the grid lie on the same rows and columns.
    EXPECT_EQ(gridLines(drawn, true), rows);
    EXPECT_EQ(gridLines(drawn, false), columns);
    // Inside the frame every figure pixel shows within a pixel, and nothing else does.
    Mismatch m = compare(picture, drawn, columns.front(), rows.front(), columns.back(), rows.back());
    EXPECT_GT(m.figure, 5000);
    EXPECT_EQ(m.missing, 0) << "of " << m.figure;
    EXPECT_EQ(m.extra, 0);
  }
}

// A graph too detailed to keep its figures is still drawn and saved as PNG;
// SVG and PDF are refused with the reason.
TEST_F(GraphFormats, TooManyFiguresForADrawing) {
  EnsureOffscreenGui();
  PainterCanvas canvas(64, 48, PainterCanvas::defaultFont(), 8, 16);
  canvas.moveTo(0, 0);
  for (std::size_t i = 0; i <= PainterCanvas::kMaxFigures; i++) canvas.lineTo(static_cast<int>(i % 64), 20);
  std::string reason;
  EXPECT_TRUE(canvas.save((dir / "a.png").string(), GraphFormat::Png, reason)) << reason;
  EXPECT_FALSE(canvas.save((dir / "a.svg").string(), GraphFormat::Svg, reason));
  EXPECT_EQ(reason, "the graph has too many figures for a vector picture");
  EXPECT_FALSE(fs::exists(dir / "a.svg"));
  EXPECT_EQ(QImage(QString::fromStdString((dir / "a.png").string())).pixel(5, 20), qRgb(0, 0, 0));
}

// The window's "save as": the format goes by the file's extension.
TEST_F(GraphFormats, SaveGraphFileByExtension) {
  EnsureOffscreenGui();
  PainterCanvas canvas(64, 48, PainterCanvas::defaultFont(), 8, 16);
  canvas.rectangle(2, 2, 60, 40);
  canvas.text(4, 4, "Hi");
  std::string reason;
  ASSERT_TRUE(SaveGraphFile(canvas, (dir / "a.PNG").string(), reason)) << reason;
  ASSERT_TRUE(SaveGraphFile(canvas, (dir / "a.svg").string(), reason)) << reason;
  ASSERT_TRUE(SaveGraphFile(canvas, (dir / "a.Pdf").string(), reason)) << reason;
  EXPECT_EQ(readFile(dir / "a.PNG").substr(1, 3), "PNG");
  EXPECT_NE(readFile(dir / "a.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(readFile(dir / "a.Pdf").rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(SaveGraphFile(canvas, (dir / "a.jpg").string(), reason));
  EXPECT_EQ(reason, "the file name must end in .png, .svg or .pdf");
  EXPECT_FALSE(SaveGraphFile(canvas, (dir.string() + "/svg"), reason));
  EXPECT_FALSE(fs::exists(dir / "a.jpg"));
  // The graph can still be drawn on after saving.
  canvas.lineTo(10, 10);
  EXPECT_TRUE(SaveGraphFile(canvas, (dir / "b.svg").string(), reason)) << reason;
}

}  // namespace
