// Data printed for people: the updater's printer's text, broken into
// lines. A list without sublists stays on one line; otherwise its first
// element follows its "(" and every later element from the first sublist
// on starts a line of its own, indented one past the "(":
//
//   (file
//    (0
//     ("sample.exe" 67 1765800000 0)))
//
// The text reads back into the same tree.
#pragma once

#include "sexpr/cell.h"
#include "sexpr/printer.h"

// Writes `cell` (null: "()") to `out`; nothing after its last line.
// Nesting of any depth is followed without recursion; indentation stops
// growing at 64 columns.
void printReadably(const tokenizer::Cell* cell, tokenizer::MyOStream& out);
