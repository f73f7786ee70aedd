#pragma once
// A text quoted for the shell, for the tests that run the program's
// commands through it.
#include <string>

namespace pelorix::test {

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace pelorix::test
