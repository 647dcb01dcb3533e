// Files of the whole-job benchmark: the host-like input (its header and numbers as the
// host writes them), and placing, writing and reading the files the programs work on.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The number as the host writes it (FloatStr), ASCII.
void AppendNumber(std::string& out, double v);
// The header and current settings of our own drawing, with the drawing's extent in "hn".
void AppendHostHeader(std::string& out, double x0, double y0, double x1, double y1);

void WriteFile(const std::filesystem::path& p, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& p);
// A fresh copy of the input as DIR/JWC_TEMP.TXT, for a program that answers in place.
void PlaceInput(const std::filesystem::path& input, const std::filesystem::path& dir);

}  // namespace bench
