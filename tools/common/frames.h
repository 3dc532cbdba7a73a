// Splice board frame tiles: every neighbour configuration of an empty cell beside the figure
// and its frame code (look = code + 7). Orthogonal neighbours are N E S W; a diagonal counts
// only when neither orthogonal neighbour beside it is in the figure.
#pragma once

#include <string>

namespace frames {

struct FrameCase {
    int code;
    const char* ortho;  // letters of the orthogonal neighbours in the figure
    const char* diag;   // counting diagonals
};

inline const FrameCase kFrames[] = {
    {6, "", "ne"},        {3, "", "se"},        {4, "", "sw"},           {5, "", "nw"},
    {24, "", "ne se"},    {22, "", "ne sw"},    {30, "", "se sw"},       {11, "", "ne nw"},
    {15, "", "se nw"},    {13, "", "sw nw"},    {42, "", "ne se sw"},    {33, "", "ne se nw"},
    {31, "", "ne sw nw"}, {48, "", "se sw nw"}, {44, "", "ne se sw nw"}, {10, "N", ""},
    {20, "N", "se"},      {18, "N", "sw"},      {39, "N", "se sw"},      {7, "E", ""},
    {28, "E", "sw"},      {12, "E", "nw"},      {46, "E", "sw nw"},      {8, "S", ""},
    {23, "S", "ne"},      {14, "S", "nw"},      {32, "S", "ne nw"},      {9, "W", ""},
    {21, "W", "ne"},      {27, "W", "se"},      {41, "W", "ne se"},      {17, "NE", ""},
    {37, "NE", "sw"},     {19, "NS", ""},       {29, "ES", ""},          {47, "ES", "nw"},
    {16, "NW", ""},       {36, "NW", "se"},     {25, "EW", ""},          {26, "SW", ""},
    {40, "SW", "ne"},     {38, "NES", ""},      {34, "NEW", ""},         {35, "NSW", ""},
    {43, "ESW", ""},      {45, "NESW", ""},
};

inline bool has(const char* s, const char* tok) {
    return std::string(s).find(tok) != std::string::npos;
}

// Code for a neighbour set given as flags; 0 when nothing borders the cell.
inline int codeFor(bool n, bool e, bool s, bool w, bool ne, bool se, bool sw, bool nw) {
    ne = ne && !n && !e;
    se = se && !s && !e;
    sw = sw && !s && !w;
    nw = nw && !n && !w;
    for (const FrameCase& f : kFrames) {
        if (has(f.ortho, "N") != n || has(f.ortho, "E") != e || has(f.ortho, "S") != s ||
            has(f.ortho, "W") != w)
            continue;
        if (has(f.diag, "ne") != ne || has(f.diag, "se") != se || has(f.diag, "sw") != sw ||
            has(f.diag, "nw") != nw)
            continue;
        return f.code;
    }
    return 0;
}

}  // namespace frames
