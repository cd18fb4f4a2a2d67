#pragma once

// Dense matrices and vectors of any size, single precision, on the global heap. An allocation failure
// leaves capacity 0.

class DenseVector
{
public:
    DenseVector() = default;
    /// capacity = count = n (nothing for n ≤ 0), zero-filled.
    explicit DenseVector(int n);
    DenseVector(const DenseVector& other);
    DenseVector& operator=(const DenseVector& other);
    ~DenseVector() { Free(); }

    /// Grows the capacity to n when smaller, keeping the values; capacity and count 0 when that fails.
    bool Reserve(int n);
    /// Reserves n and sets the count to n; false when the room cannot be had.
    bool SetCount(int n);
    void Free();

    float& operator[](int i) { return mData[i]; }
    float operator[](int i) const { return mData[i]; }

    void Fill(float value);
    /// Takes count and values of other (reserving room for them).
    DenseVector& CopyFrom(const DenseVector& other);
    void Scale(float s);
    /// Stores at count and increments it; refused (false) when the reserved room is full.
    bool PushBack(float value);

    int mCapacity = 0;
    int mCount = 0;
    float* mData = nullptr;
};

class DenseMatrix
{
public:
    DenseMatrix() = default;
    /// Allocates rows·cols elements when positive, zero-filled.
    DenseMatrix(int rows, int cols);
    DenseMatrix(const DenseMatrix& other);
    DenseMatrix& operator=(const DenseMatrix& other);
    ~DenseMatrix() { Free(); }

    /// Ensures capacity ≥ rows·cols (reallocating, without keeping the elements, when smaller); rows and
    /// cols unchanged.
    bool Reserve(int rows, int cols);
    /// Reserves and sets the dimensions; false when the room cannot be had.
    bool SetSize(int rows, int cols);
    void Free();

    float& operator()(int r, int c) { return mData[c + r * mCols]; }
    float operator()(int r, int c) const { return mData[c + r * mCols]; }

    void SetIdentity();
    void SwapRows(int a, int b);
    void ScaleRow(int r, float s);
    /// Row r times 1/s.
    void DivideRow(int r, float s);
    /// v = row r, v.count = cols.
    void GetRow(int r, DenseVector& v) const;
    /// Row r += v.
    void AddToRow(int r, const DenseVector& v);
    /// True when the dimensions match and every element differs by less than 1e-6.
    bool NearlyEqual(const DenseMatrix& other) const;
    /// this = m⁻¹ (m square) by Gauss–Jordan elimination with partial pivoting; a pivot below 1e-6 writes
    /// false to ok and stops, leaving this partly transformed.
    DenseMatrix& SetInverse(const DenseMatrix& m, bool* ok = nullptr);
    DenseMatrix& Invert(bool* ok = nullptr);

    int mCapacity = 0;
    int mRows = 0;
    int mCols = 0;
    float* mData = nullptr;
};

/// Σ a[i]·b[i] over the shorter of the two.
float VectorDot(const DenseVector& a, const DenseVector& b);
/// out[i] = a[i] + s·b[i] over a.count; out takes a's count.
DenseVector& VectorAxpy(DenseVector& out, const DenseVector& a, float s, const DenseVector& b);
/// out[i] = Σⱼ a(i, j)·v[j]; out takes a's row count.
DenseVector& MatrixTimesVector(DenseVector& out, const DenseMatrix& a, const DenseVector& v);
