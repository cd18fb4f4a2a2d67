#include "core/maths/dense_solvers.h"

#include <cmath>

namespace
{
void SwapColumns(DenseMatrix& a, int c0, int c1)
{
    for (int r = 0; r < a.mRows; ++r)
    {
        const float t = a(r, c0);
        a(r, c0) = a(r, c1);
        a(r, c1) = t;
    }
}

template <typename T>
void Swap(T& a, T& b)
{
    const T t = a;
    a = b;
    b = t;
}

/// Chooses the pivot of column k: the row of the largest right-hand side, then the largest element of
/// that row, else the largest element of the remaining block. False when no pivot is usable.
bool ChoosePivot(const DenseMatrix& a, const DenseVector& b, int k, float rhsTol, float pivotTol, int& row, int& col)
{
    const int n = a.mRows;
    row = k;
    for (int i = k + 1; i < n; ++i)
        if (std::fabs(b[i]) > std::fabs(b[row]))
            row = i;
    if (std::fabs(b[row]) < rhsTol)
        return false;
    col = k;
    for (int j = k + 1; j < n; ++j)
        if (std::fabs(a(row, j)) > std::fabs(a(row, col)))
            col = j;
    if (!(std::fabs(a(row, col)) < pivotTol))
        return true;
    float best = -1.0f;
    for (int i = k; i < n; ++i)
        for (int j = k; j < n; ++j)
            if (std::fabs(a(i, j)) > best)
            {
                best = std::fabs(a(i, j));
                row = i;
                col = j;
            }
    return !(best < pivotTol);
}

void Eliminate(DenseMatrix& a, DenseVector& b, int k)
{
    const int n = a.mRows;
    for (int l = k + 1; l < n; ++l)
        a(l, k) = -a(l, k) / a(k, k);
    for (int l = k + 1; l < n; ++l)
        for (int m = k + 1; m < n; ++m)
            a(m, l) += a(m, k) * a(k, l);
    for (int l = k + 1; l < n; ++l)
        b[l] += b[k] * a(l, k);
}
} // namespace

int SolveFullPivot(DenseMatrix& a, DenseVector& b, float rhsTol, float pivotTol, int* rowPerm, int* colPerm,
                   DenseVector& x, DenseVector& result)
{
    const int n = a.mRows;
    if (n <= 0 || a.mCols != n || b.mCount < n || !x.SetCount(n) || !result.SetCount(n))
        return 0;
    for (int i = 0; i < n; ++i)
    {
        rowPerm[i] = i;
        colPerm[i] = i;
    }
    int done = 0;
    for (int k = 0; k < n; ++k)
    {
        int e = k, d = k;
        if (!ChoosePivot(a, b, k, rhsTol, pivotTol, e, d))
            break;
        a.SwapRows(k, e);
        Swap(b[k], b[e]);
        Swap(rowPerm[k], rowPerm[e]);
        SwapColumns(a, k, d);
        Swap(colPerm[k], colPerm[d]);
        Eliminate(a, b, k);
        done = k + 1;
    }
    if (done > 0 && std::fabs(b[done - 1]) < rhsTol)
        --done;
    if (done == 0)
        return 0;
    for (int l = done - 1; l >= 1; --l)
    {
        x[l] = b[l] / a(l, l);
        for (int j = 0; j < l; ++j)
            b[j] -= x[l] * a(j, l);
    }
    x[0] = b[0] / a(0, 0);
    for (int l = done; l < n; ++l)
        x[l] = 0.0f;
    for (int m = 0; m < n; ++m)
        result[colPerm[m]] = x[m];
    return done;
}

void SolveConjugateGradient(const DenseMatrix& a, const DenseVector& b, float tol, int maxIterations, DenseVector& r,
                            DenseVector& q, DenseVector& p, DenseVector& x, float& residualOut, int& iterationsOut)
{
    const int n = b.mCount;
    iterationsOut = 0;
    residualOut = std::sqrt(VectorDot(b, b)) - tol;
    if (!r.SetCount(n) || !q.SetCount(n) || !p.SetCount(n) || !x.SetCount(n))
        return;
    x.Fill(0.0f);
    p.CopyFrom(b);
    r.CopyFrom(b);
    float rhoPrevious = 0.0f;
    for (;;)
    {
        const float rho = VectorDot(r, r);
        if (iterationsOut >= maxIterations)
            return;
        residualOut = std::sqrt(rho) - tol;
        if (residualOut <= 0.0f)
            return;
        if (iterationsOut > 0)
            VectorAxpy(p, r, rho / rhoPrevious, p);
        MatrixTimesVector(q, a, p);
        const float gamma = VectorDot(p, q);
        if (std::fabs(gamma) <= 1e-6f)
            return;
        const float alpha = rho / gamma;
        VectorAxpy(x, x, alpha, p);
        VectorAxpy(r, r, -alpha, q);
        ++iterationsOut;
        rhoPrevious = rho;
    }
}
