#pragma once

// Gauss–Jordan inversion with partial pivoting shared by the fixed-size matrices. Internal to the maths
// library.

namespace MathsDetail
{
/// Inverts the n×n matrix in work (destroying it) into result, which must hold the identity on entry.
/// A pivot whose magnitude is below minPivot (or exactly 0 when minPivot is 0) fails and returns false,
/// leaving result partly transformed.
template <int N>
bool GaussJordanInvert(float (&work)[N][N], float (&result)[N][N], float minPivot)
{
    for (int k = 0; k < N; ++k)
    {
        int pivotRow = k;
        float best = work[k][k] < 0.0f ? -work[k][k] : work[k][k];
        for (int i = k + 1; i < N; ++i)
        {
            const float magnitude = work[i][k] < 0.0f ? -work[i][k] : work[i][k];
            if (magnitude > best)
            {
                best = magnitude;
                pivotRow = i;
            }
        }
        if (pivotRow != k)
        {
            for (int c = 0; c < N; ++c)
            {
                float t = work[k][c];
                work[k][c] = work[pivotRow][c];
                work[pivotRow][c] = t;
                t = result[k][c];
                result[k][c] = result[pivotRow][c];
                result[pivotRow][c] = t;
            }
        }
        const float pivot = work[k][k];
        const bool tooSmall = minPivot > 0.0f ? best < minPivot : pivot == 0.0f;
        if (tooSmall)
            return false;
        for (int c = 0; c < N; ++c)
        {
            work[k][c] /= pivot;
            result[k][c] /= pivot;
        }
        for (int i = 0; i < N; ++i)
        {
            if (i == k)
                continue;
            const float factor = work[i][k];
            for (int c = 0; c < N; ++c)
            {
                work[i][c] -= factor * work[k][c];
                result[i][c] -= factor * result[k][c];
            }
        }
    }
    return true;
}
} // namespace MathsDetail
