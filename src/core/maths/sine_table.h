#pragma once

// Table sine and cosine: 4096 samples over one full turn plus a guard entry, linearly interpolated. The
// table is process-wide; callers on more than one thread must serialise BuildSineTable and FreeSineTable.

/// Samples per radian: 4096/2π.
inline constexpr float kSineTableScale = 651.8986f;

/// (Re)allocates the table, freeing a previous one.
void BuildSineTable();
void FreeSineTable();
/// Exactly 0 at 0; odd; wraps every full turn. The table must have been built.
float TableSin(float x);
/// Exactly 1 at 0; the table must have been built.
float TableCos(float x);
