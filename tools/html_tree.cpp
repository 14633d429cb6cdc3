// html-tree FILE: prints the document tree of a saved page in the html5lib test format, to see
// what the parser made of malformed markup.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/html/document.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: html-tree FILE   (FILE is UTF-8; '-' reads standard input)\n");
    return 2;
  }
  std::string text;
  if (std::string(argv[1]) == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "html-tree: cannot read %s\n", argv[1]);
      return 1;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  core::html::Document document = core::html::ParseDocument(text);
  std::string tree = core::html::DumpTree(document);
  std::fwrite(tree.data(), 1, tree.size(), stdout);
  return 0;
}
