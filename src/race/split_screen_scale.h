#pragma once
// A value scaled for three or four local views, where each view is small: the race camera passes its
// field of view with b = 33.

/// a x (b + 100) / 200 in integer arithmetic (truncated toward zero) with 3 or 4 views; a otherwise.
inline int SplitScreenScale(int a, int b, int localViews)
{
    return localViews == 3 || localViews == 4 ? a * (b + 100) / 200 : a;
}
