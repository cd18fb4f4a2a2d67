#pragma once

#include "core/maths/dense_matrix.h"

/// Gaussian elimination with full pivoting of the square system a·x = b, in place (a and b are
/// overwritten). Rows are chosen by the largest remaining right-hand side; elimination stops once that
/// falls below rhsTol or no pivot reaches pivotTol. rowPerm and colPerm receive the permutations (n entries
/// each), x the solution in pivot order and result the solution in the original order (unknowns not
/// solved are 0; result is untouched when nothing is solved). Returns the number of unknowns solved.
int SolveFullPivot(DenseMatrix& a, DenseVector& b, float rhsTol, float pivotTol, int* rowPerm, int* colPerm,
                   DenseVector& x, DenseVector& result);

/// Conjugate gradients for a symmetric positive definite a. r, q and p are work vectors. Converged when
/// residualOut (√(r·r) − tol) is ≤ 0; iterationsOut counts the updates of x.
void SolveConjugateGradient(const DenseMatrix& a, const DenseVector& b, float tol, int maxIterations, DenseVector& r,
                            DenseVector& q, DenseVector& p, DenseVector& x, float& residualOut, int& iterationsOut);
