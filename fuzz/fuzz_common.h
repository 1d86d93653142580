// Set-up shared by the fuzz targets: a scratch directory, the fuzz host and a
// fresh engine state per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The entry point libFuzzer calls with each input (defined by each target).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Once per process: works in a scratch directory (files that programs write
// land there and are removed now and then), installs the fuzz host and bounds
// every run.
void FuzzInit();
class FuzzHost;
// The host FuzzInit installed.
FuzzHost& TheFuzzHost();
// Fresh state as at application start, with a few variables of each shape,
// and a fresh evaluation budget.
void FuzzResetEngine(bool withVariables);
