// A graph canvas whose picture can be written as a file: what a batch run's
// graphs are drawn on, and the graph the window shows.
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "engine/host.h"

// Picture files: PNG pixels, or SVG and PDF drawings of the same geometry
// with the text as text.
enum class GraphFormat { Png, Svg, Pdf };

// The format a name stands for: "png", "svg" or "pdf" in any case; false for any other.
inline bool GraphFormatFromName(std::string_view name, GraphFormat& format) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "png") format = GraphFormat::Png;
  else if (lower == "svg") format = GraphFormat::Svg;
  else if (lower == "pdf") format = GraphFormat::Pdf;
  else return false;
  return true;
}

// The file name extension of a format, without the dot.
inline const char* GraphFormatExtension(GraphFormat format) {
  switch (format) {
    case GraphFormat::Svg:
      return "svg";
    case GraphFormat::Pdf:
      return "pdf";
    case GraphFormat::Png:
      break;
  }
  return "png";
}

// The format a file's name asks for by its extension (.png, .svg, .pdf in any
// case); false when it has none of them.
inline bool GraphFormatForFile(const std::string& path, GraphFormat& format) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return GraphFormatFromName(std::string_view(path).substr(dot + 1), format);
}

class GraphPicture : public Canvas {
 public:
  // Writes the picture drawn so far as a whole new file in the format
  // (engine/file_replace.h: an existing file is replaced only by a complete
  // one); false when it cannot be written, with `reason` saying why.
  virtual bool save(const std::string& path, GraphFormat format, std::string& reason) = 0;
};

// Writes the picture in the format its file name asks for: PNG, SVG or PDF by
// the extension. False, with `reason`, for another name or a failed write.
inline bool SaveGraphFile(GraphPicture& picture, const std::string& path, std::string& reason) {
  GraphFormat format = GraphFormat::Png;
  if (!GraphFormatForFile(path, format)) {
    reason = "the file name must end in .png, .svg or .pdf";
    return false;
  }
  return picture.save(path, format, reason);
}

// Makes a white picture of width x height pixels with the default graph
// font's metrics; null when no picture can be made.
using GraphPictureMaker = std::unique_ptr<GraphPicture> (*)(int width, int height);
