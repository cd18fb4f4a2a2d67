#pragma once
// Plain value types of the graphics device: formats, rectangles, state names and their values. The device
// layer sits below core, so it carries its own small structs instead of core's maths types.

#include <cstdint>

namespace Gfx
{

/// Pixel and surface formats. Memory layouts follow the names read from the most significant bit down, in
/// little-endian words: A8R8G8B8 is the bytes B, G, R, A.
enum class eFormat : uint8_t
{
    Unknown,
    A8R8G8B8,
    X8R8G8B8,
    R8G8B8, ///< Never supported: 3-byte pixels
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    A8,
    P8, ///< Never supported: palettised
    V8U8,
    Q8W8V8U8,
    V16U16,
    A2W10V10U10,
    Q16W16V16U16,
    A2B10G10R10,
    A16B16G16R16,
    G16R16,
    R16F,
    G16R16F,
    A16B16G16R16F,
    R32F,
    G32R32F,
    A32B32G32R32F,
    DXT1,
    DXT2,
    DXT3,
    DXT4,
    DXT5,
    YUY2, ///< Never supported
    D16,
    D24S8,
    D24X8,
    D24FS8,
    D32,
    D15S1,         ///< Never supported
    D24X4S4,       ///< Never supported
    VendorDepth16, ///< Sampleable depth of one vendor; never supported
    VendorDepth24, ///< Never supported
    Count
};

struct sRect
{
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;  ///< Exclusive
    int32_t mBottom = 0; ///< Exclusive

    int32_t Width() const { return mRight - mLeft; }
    int32_t Height() const { return mBottom - mTop; }
    bool operator==(const sRect&) const = default;
};

/// Pixels from the top-left corner of the target; depth range in [0, 1].
struct sViewport
{
    uint32_t mX = 0;
    uint32_t mY = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mMinZ = 0.0f;
    float mMaxZ = 1.0f;
    bool operator==(const sViewport&) const = default;
};

/// A row-major 4 x 4 matrix, as the transform calls store it.
struct sMatrix
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct sColourF
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

enum class eResourceKind : uint8_t
{
    Texture,
    VertexBuffer,
    IndexBuffer,
    VertexLayout,
    VertexProgram,
    PixelProgram,
    Query,
};

/// What a query measures. A back end answers only some; the others cannot be created.
enum class eQueryType : uint8_t
{
    Occlusion,          ///< Samples that passed the depth test between begin and end; 32-bit
    Timestamp,          ///< The GPU's clock when the end is reached; 64-bit, in ticks of TimestampFrequency
    TimestampDisjoint,  ///< Whether the clock jumped (throttling, power state) between begin and end; 32-bit
    TimestampFrequency, ///< Ticks a second of the timestamps; 64-bit
    VertexStats,
    PipelineTimings,
    InterfaceTimings,
    VertexTimings,
    PixelTimings,
    BandwidthTimings,
    CacheUtilisation,
    Count,
};

enum class eQueryIssue : uint8_t
{
    Begin, ///< Occlusion and disjoint queries only
    End,
};

enum class eQueryResult : uint8_t
{
    Ready,
    NotReady, ///< Issued, the GPU has not got there yet
    Failed,   ///< Never ended, lost with its context, or the buffer is too small
};

/// Whether the device restores a resource by itself after a loss (Managed) or its owner must release it
/// before a reset and create it again after (Lost).
enum class ePool : uint8_t
{
    Managed,
    Lost,
};

enum eUsage : uint32_t
{
    kUsageNone = 0,
    kUsageRenderTarget = 1u << 0,
    kUsageDepthStencil = 1u << 1,
    kUsageDynamic = 1u << 2,
    kUsageWriteOnly = 1u << 3,
    kUsagePoints = 1u << 4,
    kUsageNotSampled = 1u << 5, ///< A plain surface for drawing into, never bound as a texture
};

enum eLock : uint32_t
{
    kLockNone = 0,
    kLockDiscard = 1u << 0,     ///< The whole previous content may go
    kLockNoOverwrite = 1u << 1, ///< The caller writes only where no pending draw reads
    kLockReadOnly = 1u << 2,
};

enum class eTextureShape : uint8_t
{
    Flat,
    Cube,
};

/// Cube faces in the order of the stored data.
enum class eCubeFace : uint8_t
{
    PositiveX,
    NegativeX,
    PositiveY,
    NegativeY,
    PositiveZ,
    NegativeZ,
};

enum class ePrimitive : uint8_t
{
    Points,
    Lines,
    LineStrip,
    Triangles,
    TriangleStrip,
    TriangleFan,
};

enum eClear : uint32_t
{
    kClearColour = 1u << 0,
    kClearDepth = 1u << 1,
    kClearStencil = 1u << 2,
};

/// Render states; each takes a 32-bit value of the enum named in its comment.
enum class eRenderState : uint8_t
{
    DepthTest,           ///< bool
    DepthWrite,          ///< bool
    DepthFunc,           ///< eCompare
    AlphaTest,           ///< bool
    AlphaRef,            ///< 0 to 255
    AlphaFunc,           ///< eCompare
    Blend,               ///< bool
    SrcBlend,            ///< eBlend
    DstBlend,            ///< eBlend
    BlendOp,             ///< eBlendOp
    SeparateAlphaBlend,  ///< bool
    SrcBlendAlpha,       ///< eBlend
    DstBlendAlpha,       ///< eBlend
    BlendOpAlpha,        ///< eBlendOp
    BlendFactor,         ///< 0xAARRGGBB
    Cull,                ///< eCull
    Fill,                ///< eFill
    ScissorTest,         ///< bool
    ColourWrite,         ///< eColourWrite bits
    StencilTest,         ///< bool
    StencilFunc,         ///< eCompare
    StencilRef,          ///< 0 to 255
    StencilReadMask,     ///< 0 to 255
    StencilWriteMask,    ///< 0 to 255
    StencilFail,         ///< eStencilOp
    StencilDepthFail,    ///< eStencilOp
    StencilPass,         ///< eStencilOp
    DepthBias,           ///< float bits; depth units
    SlopeScaleDepthBias, ///< float bits
    TextureFactor,       ///< 0xAARRGGBB, the constant colour of the texture stages
    Lighting,            ///< bool; stored and ignored
    Specular,            ///< bool; stored and ignored
    Clipping,            ///< bool; stored and ignored
    Ambient,             ///< 0xAARRGGBB; stored and ignored
    Count
};

enum class eCompare : uint32_t
{
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always,
};

enum class eBlend : uint32_t
{
    Zero,
    One,
    SrcColour,
    InvSrcColour,
    SrcAlpha,
    InvSrcAlpha,
    DstAlpha,
    InvDstAlpha,
    DstColour,
    InvDstColour,
    SrcAlphaSat,
    Factor,
    InvFactor,
};

enum class eBlendOp : uint32_t
{
    Add,
    Subtract,    ///< source - destination
    RevSubtract, ///< destination - source
    Min,
    Max,
};

/// Which winding, as seen on the screen, is culled.
enum class eCull : uint32_t
{
    None,
    Clockwise,
    CounterClockwise,
};

enum class eFill : uint32_t
{
    Points,
    Wireframe,
    Solid,
};

enum eColourWrite : uint32_t
{
    kWriteRed = 1u << 0,
    kWriteGreen = 1u << 1,
    kWriteBlue = 1u << 2,
    kWriteAlpha = 1u << 3,
    kWriteAll = 15u,
};

enum class eStencilOp : uint32_t
{
    Keep,
    Zero,
    Replace,
    IncrementSat,
    DecrementSat,
    Invert,
    Increment,
    Decrement,
};

enum class eSamplerState : uint8_t
{
    AddressU,      ///< eAddress
    AddressV,      ///< eAddress
    AddressW,      ///< eAddress
    BorderColour,  ///< 0xAARRGGBB
    MagFilter,     ///< eFilter
    MinFilter,     ///< eFilter
    MipFilter,     ///< eFilter
    MipLodBias,    ///< float bits
    MaxMipLevel,   ///< index of the largest level used
    MaxAnisotropy, ///< 1 to 16
    Srgb,          ///< bool; stored and ignored
    Count
};

enum class eAddress : uint32_t
{
    Wrap,
    Mirror,
    Clamp,
    Border,
    MirrorOnce,
};

enum class eFilter : uint32_t
{
    None,
    Point,
    Linear,
    Anisotropic,
};

/// Colour and alpha operations of the built-in texture stages, used when no pixel program is bound.
/// The first argument is the stage's texture, the second the result of the stage before (the vertex colour
/// for the first stage).
enum class eStageOp : uint32_t
{
    Disable,
    SelectTexture,
    SelectCurrent,
    Modulate,
    ModulateTwice,
};

enum class eStageState : uint8_t
{
    ColourOp,  ///< eStageOp
    AlphaOp,   ///< eStageOp
    Projected, ///< bool; divide the coordinates by their last component
    Count
};

/// Transform slots of the fixed pipeline; stored and ignored.
enum class eTransform : uint8_t
{
    World,
    View,
    Projection,
    Texture0,
    Texture1,
    Texture2,
    Texture3,
    Count
};

/// Light of the fixed pipeline; stored and ignored.
struct sLight
{
    uint32_t mType = 0;
    sColourF mDiffuse, mSpecular, mAmbient;
    float mPosition[3] = {0, 0, 0};
    float mDirection[3] = {0, 0, 1};
    float mRange = 0.0f;
    float mFalloff = 0.0f;
    float mAttenuation[3] = {0, 0, 0};
    float mTheta = 0.0f;
    float mPhi = 0.0f;
};

struct sMaterial
{
    sColourF mDiffuse, mAmbient, mSpecular, mEmissive;
    float mPower = 0.0f;
};

/// Element types of a vertex layout.
enum class eElementType : uint8_t
{
    Float1,
    Float2,
    Float3,
    Float4,
    Colour, ///< 4 bytes B, G, R, A, read as 0 to 1 in the order r, g, b, a
    UByte4,
    Short2,
    Short4,
    UByte4N,
    Short2N,
    Short4N,
    UShort2N,
    UShort4N,
    UDec3,
    Dec3N,
    Half2,
    Half4,
    Unused,
};

enum class eElementUsage : uint8_t
{
    Position,
    BlendWeight,
    BlendIndices,
    Normal,
    PointSize,
    TexCoord,
    Tangent,
    Binormal,
    TessFactor,
    PositionT,
    Colour,
    Fog,
    Depth,
    Sample,
};

struct sVertexElement
{
    uint16_t mStream = 0;
    uint16_t mOffset = 0; ///< Bytes from the start of the vertex
    eElementType mType = eElementType::Float3;
    eElementUsage mUsage = eElementUsage::Position;
    uint8_t mUsageIndex = 0;
    bool operator==(const sVertexElement&) const = default;
};

constexpr uint32_t kMaxStreams = 16;
constexpr uint32_t kMaxSamplers = 16;
constexpr uint32_t kMaxTextureStages = 2; ///< Built-in texture stages
constexpr uint32_t kVertexFloatRegisters = 256;
constexpr uint32_t kPixelFloatRegisters = 224;
constexpr uint32_t kIntRegisters = 16;
constexpr uint32_t kBoolRegisters = 16;
constexpr uint32_t kMaxLights = 8;

} // namespace Gfx
