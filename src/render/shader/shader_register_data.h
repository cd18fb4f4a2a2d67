#pragma once
// Values that reach shader registers: float four-vectors, samplers (a texture with its sampler states), and
// the bool and integer kinds that nothing fills yet. A value's version grows with every change, so that
// bindings upload only what moved.

#include "render/shader/sampler_pairs.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class cShaderBytes;
struct Matrix33;
struct Matrix43;
struct Matrix44;
struct Vector3;
struct Vector4;

/// Register kinds, as shader descriptors and material files number them.
enum class eShaderRegisterKind : uint32_t
{
    Bool = 0,
    Int = 1,
    Float = 2,
    Sampler = 3,
};

namespace Pigmo2
{

class cTexture;
class cTextureManager;
class cShaderRegisterDataFloat;
class cShaderRegisterDataSampler;

class cShaderRegisterData
{
public:
    virtual ~cShaderRegisterData() = default;
    virtual void UploadVertex(uint32_t first, uint32_t registers) const = 0;
    virtual void UploadPixel(uint32_t first, uint32_t registers) const = 0;
    virtual eShaderRegisterKind Kind() const = 0;
    /// Four-vectors held; -1 for every kind but float.
    virtual int32_t VectorCount() const { return -1; }
    /// Reads the value of a material entry; a value that is not fresh skips the bytes. False when the bytes
    /// run out.
    virtual bool ReadMaterialValue(cShaderBytes& bytes, cTextureManager* textures) = 0;
    virtual std::unique_ptr<cShaderRegisterData> Clone() const = 0;

    bool IsFresh() const { return mFresh; }
    void SetFresh(bool fresh) { mFresh = fresh; }
    uint32_t Version() const { return mVersion; }
    void Touch() { ++mVersion; }

    cShaderRegisterDataFloat* AsFloat();
    cShaderRegisterDataSampler* AsSampler();

    // Float writers. Each writes only as many four-vectors as the value holds.
    void SetVector4(const Vector4& v);
    void SetVector3(float x, float y, float z);
    void SetVector3At(const Vector3& v, uint32_t index);
    /// Writes the transpose: the maths types use row vectors, the shaders take one matrix row a register.
    void SetMatrix(const Matrix44& m);
    /// Four rows (r00, r10, r20, tx), (r01, r11, r21, ty), (r02, r12, r22, tz), (0, 0, 0, 1).
    void SetTransform(const Matrix43& frame);
    void SetRotation(const Matrix33& rotation);
    void SetMatrixArray(const Matrix44* matrices, uint32_t n, bool transpose);
    /// Three rows per frame as SetTransform's first three, the translation multiplied by factor.
    void SetScaledMatrixArray(const Matrix43* frames, uint32_t n, float factor);
    void SetRotationArray(const Matrix33* rotations, uint32_t n);
    void SetVector3Array(const Vector3* vectors, uint32_t n);
    void SetVector4Array(const Vector4* vectors, uint32_t n);
    void CopyFloats(const cShaderRegisterData& other);

    // Sampler writers
    void SetTexture(const cTexture* texture);
    /// The shared transparent black texture.
    void SetDefaultTexture();
    void SetArray(std::span<const sSamplerPair> pairs);
    void CopySampler(const cShaderRegisterData& other);
    /// Appends mirror addressing on all three axes; the version stays.
    void SetMirrorAddressing();

    /// Skips a material entry's value of the given kind; false when the bytes run out or the kind is unknown.
    static bool SkipMaterialValue(cShaderBytes& bytes, uint32_t kind);

protected:
    cShaderRegisterData() = default;
    cShaderRegisterData(const cShaderRegisterData&) = default;

private:
    uint32_t mVersion = 0;
    bool mFresh = true;
};

class cShaderRegisterDataFloat final : public cShaderRegisterData
{
public:
    explicit cShaderRegisterDataFloat(uint32_t vectors = 0) { Resize(vectors); }

    void UploadVertex(uint32_t first, uint32_t registers) const override;
    void UploadPixel(uint32_t first, uint32_t registers) const override;
    eShaderRegisterKind Kind() const override { return eShaderRegisterKind::Float; }
    int32_t VectorCount() const override { return int32_t(mValues.size() / 4); }
    bool ReadMaterialValue(cShaderBytes& bytes, cTextureManager* textures) override;
    std::unique_ptr<cShaderRegisterData> Clone() const override;

    /// Gives an empty value that many zeroed four-vectors; a value that holds some keeps them; 0 frees them.
    void Resize(uint32_t vectors);
    uint32_t Count() const { return uint32_t(mValues.size() / 4); }
    float* Values() { return mValues.data(); }
    const float* Values() const { return mValues.data(); }

private:
    uint32_t Registers(uint32_t registers) const { return registers < Count() ? registers : Count(); }

    std::vector<float> mValues;
};

class cShaderRegisterDataSampler final : public cShaderRegisterData
{
public:
    static constexpr uint32_t kMirrorRoom = 8;

    /// On the default texture.
    cShaderRegisterDataSampler();

    void UploadVertex(uint32_t first, uint32_t registers) const override;
    void UploadPixel(uint32_t first, uint32_t registers) const override;
    eShaderRegisterKind Kind() const override { return eShaderRegisterKind::Sampler; }
    bool ReadMaterialValue(cShaderBytes& bytes, cTextureManager* textures) override;
    std::unique_ptr<cShaderRegisterData> Clone() const override;

    const cTexture* Texture() const { return mTexture; }
    const std::vector<sSamplerPair>& Pairs() const { return mPairs; }

private:
    friend class cShaderRegisterData;
    const cTexture* mTexture;
    std::vector<sSamplerPair> mPairs;
};

/// The kinds that nothing in the game fills; their readers take the bytes so that files stay in step.
class cShaderRegisterDataBool final : public cShaderRegisterData
{
public:
    void UploadVertex(uint32_t first, uint32_t registers) const override;
    void UploadPixel(uint32_t first, uint32_t registers) const override;
    eShaderRegisterKind Kind() const override { return eShaderRegisterKind::Bool; }
    bool ReadMaterialValue(cShaderBytes& bytes, cTextureManager* textures) override;
    std::unique_ptr<cShaderRegisterData> Clone() const override;
    void SetFirst(bool value);

private:
    std::vector<int32_t> mValues;
};

class cShaderRegisterDataInt final : public cShaderRegisterData
{
public:
    void UploadVertex(uint32_t first, uint32_t registers) const override;
    void UploadPixel(uint32_t first, uint32_t registers) const override;
    eShaderRegisterKind Kind() const override { return eShaderRegisterKind::Int; }
    bool ReadMaterialValue(cShaderBytes& bytes, cTextureManager* textures) override;
    std::unique_ptr<cShaderRegisterData> Clone() const override;

private:
    std::vector<int32_t> mValues; ///< Four a register
};

/// A fresh value of the kind, sized for a float; null for an unknown kind.
std::unique_ptr<cShaderRegisterData> MakeShaderRegisterData(uint32_t kind, uint32_t vectors);

} // namespace Pigmo2
