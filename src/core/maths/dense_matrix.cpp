#include "core/maths/dense_matrix.h"

#include <cmath>
#include <new>

DenseVector::DenseVector(int n)
{
    SetCount(n);
}

DenseVector::DenseVector(const DenseVector& other)
{
    CopyFrom(other);
}

DenseVector& DenseVector::operator=(const DenseVector& other)
{
    return CopyFrom(other);
}

bool DenseVector::Reserve(int n)
{
    if (n <= mCapacity)
        return true;
    float* data = new (std::nothrow) float[n]();
    if (!data)
    {
        Free();
        return false;
    }
    for (int i = 0; i < mCount; ++i)
        data[i] = mData[i];
    delete[] mData;
    mData = data;
    mCapacity = n;
    return true;
}

bool DenseVector::SetCount(int n)
{
    if (n < 0)
        n = 0;
    if (!Reserve(n))
        return false;
    mCount = n;
    return true;
}

void DenseVector::Free()
{
    delete[] mData;
    mData = nullptr;
    mCapacity = 0;
    mCount = 0;
}

void DenseVector::Fill(float value)
{
    for (int i = 0; i < mCount; ++i)
        mData[i] = value;
}

DenseVector& DenseVector::CopyFrom(const DenseVector& other)
{
    if (this == &other || !SetCount(other.mCount))
        return *this;
    for (int i = 0; i < mCount; ++i)
        mData[i] = other.mData[i];
    return *this;
}

void DenseVector::Scale(float s)
{
    for (int i = 0; i < mCount; ++i)
        mData[i] *= s;
}

bool DenseVector::PushBack(float value)
{
    if (mCount >= mCapacity)
        return false;
    mData[mCount++] = value;
    return true;
}

DenseMatrix::DenseMatrix(int rows, int cols)
{
    SetSize(rows, cols);
}

DenseMatrix::DenseMatrix(const DenseMatrix& other)
{
    *this = other;
}

DenseMatrix& DenseMatrix::operator=(const DenseMatrix& other)
{
    if (this == &other || !SetSize(other.mRows, other.mCols))
        return *this;
    const int n = mRows * mCols;
    for (int i = 0; i < n; ++i)
        mData[i] = other.mData[i];
    return *this;
}

bool DenseMatrix::Reserve(int rows, int cols)
{
    const int n = rows * cols;
    if (n <= mCapacity)
        return true;
    delete[] mData;
    mData = new (std::nothrow) float[n]();
    mCapacity = mData ? n : 0;
    return mData != nullptr;
}

bool DenseMatrix::SetSize(int rows, int cols)
{
    if (rows < 0 || cols < 0 || !Reserve(rows, cols))
    {
        mRows = 0;
        mCols = 0;
        return false;
    }
    mRows = rows;
    mCols = cols;
    return true;
}

void DenseMatrix::Free()
{
    delete[] mData;
    mData = nullptr;
    mCapacity = 0;
    mRows = 0;
    mCols = 0;
}

void DenseMatrix::SetIdentity()
{
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mCols; ++c)
            (*this)(r, c) = r == c ? 1.0f : 0.0f;
}

void DenseMatrix::SwapRows(int a, int b)
{
    for (int c = 0; c < mCols; ++c)
    {
        const float t = (*this)(a, c);
        (*this)(a, c) = (*this)(b, c);
        (*this)(b, c) = t;
    }
}

void DenseMatrix::ScaleRow(int r, float s)
{
    for (int c = 0; c < mCols; ++c)
        (*this)(r, c) *= s;
}

void DenseMatrix::DivideRow(int r, float s)
{
    ScaleRow(r, 1.0f / s);
}

void DenseMatrix::GetRow(int r, DenseVector& v) const
{
    if (!v.SetCount(mCols))
        return;
    for (int c = 0; c < mCols; ++c)
        v[c] = (*this)(r, c);
}

void DenseMatrix::AddToRow(int r, const DenseVector& v)
{
    const int n = v.mCount < mCols ? v.mCount : mCols;
    for (int c = 0; c < n; ++c)
        (*this)(r, c) += v[c];
}

bool DenseMatrix::NearlyEqual(const DenseMatrix& other) const
{
    if (mRows != other.mRows || mCols != other.mCols)
        return false;
    const int n = mRows * mCols;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(mData[i] - other.mData[i]) < 1e-6f))
            return false;
    return true;
}

DenseMatrix& DenseMatrix::SetInverse(const DenseMatrix& m, bool* ok)
{
    const int n = m.mRows;
    DenseMatrix work(m);
    if (m.mCols != n || work.mRows != n || !SetSize(n, n))
    {
        if (ok)
            *ok = false;
        return *this;
    }
    SetIdentity();
    for (int e = 0; e < n; ++e)
    {
        int pivotRow = e;
        float best = std::fabs(work(e, e));
        for (int r = e + 1; r < n; ++r)
        {
            const float magnitude = std::fabs(work(r, e));
            if (magnitude > best)
            {
                best = magnitude;
                pivotRow = r;
            }
        }
        work.SwapRows(e, pivotRow);
        SwapRows(e, pivotRow);
        if (best < 1e-6f)
        {
            if (ok)
                *ok = false;
            return *this;
        }
        const float pivot = work(e, e);
        work.DivideRow(e, pivot);
        DivideRow(e, pivot);
        for (int i = 0; i < n; ++i)
        {
            if (i == e)
                continue;
            const float factor = work(i, e);
            for (int c = 0; c < n; ++c)
            {
                work(i, c) -= factor * work(e, c);
                (*this)(i, c) -= factor * (*this)(e, c);
            }
        }
    }
    if (ok)
        *ok = true;
    return *this;
}

DenseMatrix& DenseMatrix::Invert(bool* ok)
{
    const DenseMatrix copy(*this);
    return SetInverse(copy, ok);
}

float VectorDot(const DenseVector& a, const DenseVector& b)
{
    const int n = a.mCount < b.mCount ? a.mCount : b.mCount;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

DenseVector& VectorAxpy(DenseVector& out, const DenseVector& a, float s, const DenseVector& b)
{
    const int n = a.mCount < b.mCount ? a.mCount : b.mCount;
    if (!out.SetCount(a.mCount))
        return out;
    for (int i = 0; i < n; ++i)
        out[i] = a[i] + s * b[i];
    return out;
}

DenseVector& MatrixTimesVector(DenseVector& out, const DenseMatrix& a, const DenseVector& v)
{
    if (&out == &v)
    {
        const DenseVector copy(v);
        return MatrixTimesVector(out, a, copy);
    }
    const int n = a.mCols < v.mCount ? a.mCols : v.mCount;
    if (!out.SetCount(a.mRows))
        return out;
    for (int i = 0; i < a.mRows; ++i)
    {
        float sum = 0.0f;
        for (int j = 0; j < n; ++j)
            sum += a(i, j) * v[j];
        out[i] = sum;
    }
    return out;
}
