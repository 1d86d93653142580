// A graph canvas whose picture can be written as a PNG file: what a batch
// run's graphs are drawn on.
#pragma once

#include <memory>
#include <string>

#include "engine/host.h"

class GraphPicture : public Canvas {
 public:
  // Writes the picture drawn so far; false when the file cannot be written,
  // with `reason` saying why.
  virtual bool savePng(const std::string& path, std::string& reason) = 0;
};

// Makes a white picture of width x height pixels with the default graph
// font's metrics; null when no picture can be made.
using GraphPictureMaker = std::unique_ptr<GraphPicture> (*)(int width, int height);
