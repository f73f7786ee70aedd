/*
 * Passes the arguments to the command line and turns an escaped exception into exit code 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return pelorix::RunCommandLine(args, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "pelorix: " << e.what() << '\n';
    return 1;
  }
}
