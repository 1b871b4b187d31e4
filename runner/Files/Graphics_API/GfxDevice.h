// GfxDevice: the graphics device the runtime draws through. The graphics code was designed against
// a Direct3D 9 style device, so this interface keeps that device's model and its numbers: render,
// sampler and texture-stage states with their numeric values, flexible vertex format bits and
// vertex declarations, primitive kinds, textures and surfaces with pools and locks, render targets,
// the viewport, three transforms, fixed-function lights, shaders with register-addressed constants,
// clears, scenes, present and reset. It is implemented once, by DeviceCore (DeviceCore.h), over a
// backend: OpenGL (runner/Host) or the recording backend used by the unit tests (RecordingDevice.h).
//
// Every constant below is ours; the values are the ones the graphics code sends and compares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Graphics/Matrix.h"

// ---- Results ---------------------------------------------------------------------------------
using GfxResult = int32_t;
constexpr GfxResult GFX_OK = 0;
constexpr GfxResult GFX_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr GfxResult GFX_E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr GfxResult GFX_E_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);
constexpr GfxResult GFX_E_DEVICELOST = static_cast<int32_t>(0x88760868u);
constexpr GfxResult GFX_E_DEVICENOTRESET = static_cast<int32_t>(0x88760869u);
constexpr GfxResult GFX_E_NOTAVAILABLE = static_cast<int32_t>(0x8876086Au);
constexpr GfxResult GFX_E_OUTOFVIDEOMEMORY = static_cast<int32_t>(0x8876017Cu);
inline bool Gfx_Failed(GfxResult r) {
    return r < 0;
}

// ---- Primitive kinds (PrimitiveKind) ---------------------------------------------------------
enum PrimitiveKind : int32_t {
    PRIM_POINTLIST = 1,
    PRIM_LINELIST = 2,
    PRIM_LINESTRIP = 3,
    PRIM_TRIANGLELIST = 4,
    PRIM_TRIANGLESTRIP = 5,
    PRIM_TRIANGLEFAN = 6,
};
// Primitives drawn by n vertices of the kind; 0 for an unknown kind.
int32_t Gfx_PrimitiveCount(int32_t kind, int32_t vertexCount);
// Vertices used by `primitiveCount` primitives of the kind; 0 for an unknown kind or count < 1.
int32_t Gfx_VertexCount(int32_t kind, int32_t primitiveCount);

// ---- Render states: identifiers and values ---------------------------------------------------
enum GfxRenderState : uint32_t {
    GFX_RS_ZENABLE = 7,
    GFX_RS_FILLMODE = 8,
    GFX_RS_SHADEMODE = 9,
    GFX_RS_ZWRITEENABLE = 14,
    GFX_RS_ALPHATESTENABLE = 15,
    GFX_RS_SRCBLEND = 19,
    GFX_RS_DESTBLEND = 20,
    GFX_RS_CULLMODE = 22,
    GFX_RS_ZFUNC = 23,
    GFX_RS_ALPHAREF = 24,
    GFX_RS_ALPHAFUNC = 25,
    GFX_RS_ALPHABLENDENABLE = 27,
    GFX_RS_FOGENABLE = 28,
    GFX_RS_FOGCOLOR = 34,
    GFX_RS_FOGTABLEMODE = 35,
    GFX_RS_FOGSTART = 36,  // float bits
    GFX_RS_FOGEND = 37,    // float bits
    GFX_RS_RANGEFOGENABLE = 48,
    GFX_RS_STENCILENABLE = 52,
    GFX_RS_STENCILFAIL = 53,
    GFX_RS_STENCILZFAIL = 54,
    GFX_RS_STENCILPASS = 55,
    GFX_RS_STENCILFUNC = 56,
    GFX_RS_STENCILREF = 57,
    GFX_RS_STENCILMASK = 58,
    GFX_RS_STENCILWRITEMASK = 59,
    GFX_RS_LIGHTING = 137,
    GFX_RS_AMBIENT = 139,  // 0xAARRGGBB
    GFX_RS_FOGVERTEXMODE = 140,
    GFX_RS_NORMALIZENORMALS = 143,
    GFX_RS_COLORWRITEENABLE = 168,  // bits: red 1, green 2, blue 4, alpha 8
    GFX_RS_SEPARATEALPHABLENDENABLE = 206,
    GFX_RS_SRCBLENDALPHA = 207,
    GFX_RS_DESTBLENDALPHA = 208,
};

enum : uint32_t { GFX_FILL_POINT = 1, GFX_FILL_WIREFRAME = 2, GFX_FILL_SOLID = 3 };
enum : uint32_t { GFX_SHADE_FLAT = 1, GFX_SHADE_GOURAUD = 2 };
enum : uint32_t { GFX_CULL_NONE = 1, GFX_CULL_CW = 2, GFX_CULL_CCW = 3 };
enum : uint32_t {
    GFX_BLEND_ZERO = 1,
    GFX_BLEND_ONE = 2,
    GFX_BLEND_SRCCOLOR = 3,
    GFX_BLEND_INVSRCCOLOR = 4,
    GFX_BLEND_SRCALPHA = 5,
    GFX_BLEND_INVSRCALPHA = 6,
    GFX_BLEND_DESTALPHA = 7,
    GFX_BLEND_INVDESTALPHA = 8,
    GFX_BLEND_DESTCOLOR = 9,
    GFX_BLEND_INVDESTCOLOR = 10,
    GFX_BLEND_SRCALPHASAT = 11,
    GFX_BLEND_BOTHSRCALPHA = 12,
    GFX_BLEND_BOTHINVSRCALPHA = 13,
    GFX_BLEND_BLENDFACTOR = 14,
    GFX_BLEND_INVBLENDFACTOR = 15,
    GFX_BLEND_SRCCOLOR2 = 16,
    GFX_BLEND_INVSRCCOLOR2 = 17,
};
enum : uint32_t {
    GFX_CMP_NEVER = 1,
    GFX_CMP_LESS = 2,
    GFX_CMP_EQUAL = 3,
    GFX_CMP_LESSEQUAL = 4,
    GFX_CMP_GREATER = 5,
    GFX_CMP_NOTEQUAL = 6,
    GFX_CMP_GREATEREQUAL = 7,
    GFX_CMP_ALWAYS = 8,
};
enum : uint32_t {
    GFX_STENCILOP_KEEP = 1,
    GFX_STENCILOP_ZERO = 2,
    GFX_STENCILOP_REPLACE = 3,
    GFX_STENCILOP_INCRSAT = 4,
    GFX_STENCILOP_DECRSAT = 5,
    GFX_STENCILOP_INVERT = 6,
    GFX_STENCILOP_INCR = 7,
    GFX_STENCILOP_DECR = 8,
};
enum : uint32_t { GFX_FOG_NONE = 0, GFX_FOG_EXP = 1, GFX_FOG_EXP2 = 2, GFX_FOG_LINEAR = 3 };

// ---- Sampler states --------------------------------------------------------------------------
enum GfxSamplerState : uint32_t {
    GFX_SAMP_ADDRESSU = 1,
    GFX_SAMP_ADDRESSV = 2,
    GFX_SAMP_MAGFILTER = 5,
    GFX_SAMP_MINFILTER = 6,
    GFX_SAMP_MIPFILTER = 7,
};
enum : uint32_t { GFX_TADDRESS_WRAP = 1, GFX_TADDRESS_MIRROR = 2, GFX_TADDRESS_CLAMP = 3 };
enum : uint32_t { GFX_TEXF_NONE = 0, GFX_TEXF_POINT = 1, GFX_TEXF_LINEAR = 2 };
constexpr int GFX_MAX_SAMPLERS = 8;
// Texture stages 0..8 can be bound (SetTexture); samplers 0..7 have states.
constexpr int GFX_MAX_TEXTURE_STAGES = 9;

// ---- Texture-stage states (fixed-function texture blending) ----------------------------------
enum GfxTextureStageState : uint32_t {
    GFX_TSS_COLOROP = 1,
    GFX_TSS_COLORARG1 = 2,
    GFX_TSS_COLORARG2 = 3,
    GFX_TSS_ALPHAOP = 4,
    GFX_TSS_ALPHAARG1 = 5,
    GFX_TSS_ALPHAARG2 = 6,
};
enum : uint32_t { GFX_TOP_DISABLE = 1, GFX_TOP_SELECTARG1 = 2, GFX_TOP_SELECTARG2 = 3, GFX_TOP_MODULATE = 4 };
enum : uint32_t { GFX_TA_DIFFUSE = 0, GFX_TA_CURRENT = 1, GFX_TA_TEXTURE = 2 };

// ---- Transforms --------------------------------------------------------------------------------
enum GfxTransformKind : uint32_t { GFX_TS_VIEW = 2, GFX_TS_PROJECTION = 3, GFX_TS_WORLD = 256 };

// ---- Vertex layouts ----------------------------------------------------------------------------
// Flexible vertex format bits used by the runtime, and the three fixed layouts.
enum : uint32_t {
    GFX_FVF_XYZ = 0x2,
    GFX_FVF_XYZRHW = 0x4,
    GFX_FVF_NORMAL = 0x10,
    GFX_FVF_DIFFUSE = 0x40,
    GFX_FVF_TEX1 = 0x100,
};
constexpr uint32_t GFX_FVF_COLOURED = GFX_FVF_XYZ | GFX_FVF_DIFFUSE;                 // 16 bytes
constexpr uint32_t GFX_FVF_TEXTURED = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;  // 24 bytes
constexpr uint32_t GFX_FVF_NORMAL_TEXTURED =
    GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;  // 36

// Vertex declaration elements (for script-defined vertex formats).
enum : uint8_t {
    GFX_DECLTYPE_FLOAT1 = 0,
    GFX_DECLTYPE_FLOAT2 = 1,
    GFX_DECLTYPE_FLOAT3 = 2,
    GFX_DECLTYPE_FLOAT4 = 3,
    GFX_DECLTYPE_COLOR = 4,  // 0xAARRGGBB, read as (r, g, b, a) in 0..1
    GFX_DECLTYPE_UBYTE4 = 5,
    GFX_DECLTYPE_UNUSED = 17,
};
enum : uint8_t { GFX_DECLMETHOD_DEFAULT = 0 };
enum : uint8_t {
    GFX_DECLUSAGE_POSITION = 0,
    GFX_DECLUSAGE_BLENDWEIGHT = 1,
    GFX_DECLUSAGE_BLENDINDICES = 2,
    GFX_DECLUSAGE_NORMAL = 3,
    GFX_DECLUSAGE_PSIZE = 4,
    GFX_DECLUSAGE_TEXCOORD = 5,
    GFX_DECLUSAGE_TANGENT = 6,
    GFX_DECLUSAGE_BINORMAL = 7,
    GFX_DECLUSAGE_TESSFACTOR = 8,
    GFX_DECLUSAGE_POSITIONT = 9,
    GFX_DECLUSAGE_COLOR = 10,
    GFX_DECLUSAGE_FOG = 11,
    GFX_DECLUSAGE_DEPTH = 12,
    GFX_DECLUSAGE_SAMPLE = 13,
};
struct GfxVertexElement {
    uint16_t stream;  // 0xFF ends the list
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;
};
constexpr GfxVertexElement GFX_DECL_END = {0xFF, 0, GFX_DECLTYPE_UNUSED, 0, 0, 0};

// ---- Resources: usage, pools, formats, locks ---------------------------------------------------
enum : uint32_t {
    GFX_USAGE_RENDERTARGET = 0x1,
    GFX_USAGE_DEPTHSTENCIL = 0x2,
    GFX_USAGE_WRITEONLY = 0x8,
    GFX_USAGE_DYNAMIC = 0x200,
};
enum GfxPool : uint32_t {
    GFX_POOL_DEFAULT = 0,
    GFX_POOL_MANAGED = 1,
    GFX_POOL_SYSTEMMEM = 2,
    GFX_POOL_SCRATCH = 3
};
enum : uint32_t {
    GFX_LOCK_READONLY = 0x10,
    GFX_LOCK_NOOVERWRITE = 0x1000,
    GFX_LOCK_DISCARD = 0x2000,
    GFX_LOCK_NO_DIRTY_UPDATE = 0x8000,
};
// Pixel formats. Any other number may be passed; a device that cannot make it fails the creation.
constexpr uint32_t Gfx_FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
enum : uint32_t {
    GFX_FMT_UNKNOWN = 0,
    GFX_FMT_A8R8G8B8 = 21,  // memory order blue, green, red, alpha
    GFX_FMT_X8R8G8B8 = 22,
    GFX_FMT_A4R4G4B4 = 26,
    GFX_FMT_D32 = 71,
    GFX_FMT_D24S8 = 75,
    GFX_FMT_D16 = 80,
    GFX_FMT_R16F = 111,
    GFX_FMT_R32F = 114,
    GFX_FMT_DXT1 = Gfx_FourCC('D', 'X', 'T', '1'),
    GFX_FMT_DXT2 = Gfx_FourCC('D', 'X', 'T', '2'),
    GFX_FMT_DXT3 = Gfx_FourCC('D', 'X', 'T', '3'),
    GFX_FMT_DXT4 = Gfx_FourCC('D', 'X', 'T', '4'),
    GFX_FMT_DXT5 = Gfx_FourCC('D', 'X', 'T', '5'),
};
// Bytes per pixel of an uncompressed format; 0 for block-compressed or unknown formats.
int32_t Gfx_FormatBytesPerPixel(uint32_t format);

enum : uint32_t { GFX_CLEAR_TARGET = 1, GFX_CLEAR_ZBUFFER = 2, GFX_CLEAR_STENCIL = 4 };

// ---- Device creation, adapters and capabilities --------------------------------------------
enum : uint32_t {
    GFX_CREATE_FPU_PRESERVE = 0x2,
    GFX_CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    GFX_CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
};
enum : uint32_t {
    GFX_SWAPEFFECT_DISCARD = 1,
    GFX_SWAPEFFECT_FLIP = 2,
    GFX_SWAPEFFECT_COPY = 3,
    GFX_SWAPEFFECT_FLIPEX = 5
};
enum : uint32_t {
    GFX_PRESENT_INTERVAL_DEFAULT = 0,  // wait for the vertical blank
    GFX_PRESENT_INTERVAL_ONE = 1,
    GFX_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};
// Raster capability bits that the fog code reads.
enum : uint32_t { GFX_PRASTERCAPS_FOGVERTEX = 0x80, GFX_PRASTERCAPS_FOGTABLE = 0x100 };

struct GfxCaps {
    uint32_t rasterCaps;
    int32_t maxTextureWidth;
    int32_t maxTextureHeight;
    int32_t numSimultaneousRTs;
    int32_t maxActiveLights;
    // Shader model words: the low 16 bits are major << 8 | minor (0x200 for 2.0).
    uint32_t vertexShaderVersion;
    uint32_t pixelShaderVersion;
    int32_t numberOfAdaptersInGroup;  // 0 for the secondary head of a group
    int32_t masterAdapterOrdinal;
};

struct GfxDisplayMode {
    int32_t width;
    int32_t height;
    int32_t refreshRate;
    int32_t bitsPerPixel;
    uint32_t format;
};

struct GfxAdapterInfo {
    bool hardware;  // adapters that are not hardware devices are skipped by the graphics code
    char description[512];
    char deviceName[512];
    // The current desktop mode of the adapter.
    int32_t desktopX, desktopY, desktopWidth, desktopHeight;
    int32_t bitsPerPixel;
    int32_t refreshRate;
    bool interlaced;
    uintptr_t monitor;  // opaque monitor handle of the platform layer
    GfxCaps caps;
};

struct GfxPresentParams {
    void* window;  // the platform layer's window handle
    int32_t backBufferWidth;
    int32_t backBufferHeight;
    uint32_t backBufferFormat;
    int32_t backBufferCount;
    int32_t multiSampleType;  // 0, 2, 4, 8 or 16 samples
    uint32_t swapEffect;
    bool windowed;
    bool autoDepthStencil;
    uint32_t depthStencilFormat;
    uint32_t presentationInterval;
};

struct GfxViewport {
    int32_t x, y, width, height;
    float minZ, maxZ;
};

struct GfxRect {
    int32_t left, top, right, bottom;
};

struct GfxLockedRect {
    int32_t pitch;  // bytes from one row to the next
    void* bits;
};

// ---- Fixed-function lighting ------------------------------------------------------------------
enum : uint32_t { GFX_LIGHT_POINT = 1, GFX_LIGHT_SPOT = 2, GFX_LIGHT_DIRECTIONAL = 3 };
struct GfxColourValue {
    float r, g, b, a;
};
struct GfxLight {
    uint32_t type;
    GfxColourValue diffuse, specular, ambient;
    Vec3 position;
    Vec3 direction;
    float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
};
struct GfxMaterial {
    GfxColourValue diffuse, ambient, specular, emissive;
    float power;
};

// ---- Shaders -----------------------------------------------------------------------------------
enum GfxShaderStage : int32_t { GFX_SHADER_VERTEX = 0, GFX_SHADER_PIXEL = 1 };
enum : int32_t {
    GFX_PC_SCALAR = 0,
    GFX_PC_VECTOR = 1,
    GFX_PC_MATRIX_ROWS = 2,
    GFX_PC_MATRIX_COLUMNS = 3,
    GFX_PC_OBJECT = 4,
    GFX_PC_STRUCT = 5,
};
enum : int32_t {
    GFX_PT_VOID = 0,
    GFX_PT_BOOL = 1,
    GFX_PT_INT = 2,
    GFX_PT_FLOAT = 3,
    GFX_PT_SAMPLER = 10,
    GFX_PT_SAMPLER1D = 11,
    GFX_PT_SAMPLER2D = 12,
};
struct GfxShaderSource {
    const char* vertex;
    int32_t vertexLength;
    const char* pixel;
    int32_t pixelLength;
    // Vertex attribute names in the order of the vertex elements they bind to.
    const char* const* attributes;
    int32_t attributeCount;
};
// One uniform of a compiled shader, described as a register range of the vertex or pixel
// constant file. A device without registers assigns each uniform its own range.
struct GfxShaderConstant {
    const char* name;  // owned by the shader
    bool vertex;
    int32_t registerIndex;  // for samplers: the sampler stage
    int32_t registerCount;
    int32_t parameterClass;
    int32_t parameterType;
    int32_t bytes;
    int32_t columns;
    int32_t rows;
    int32_t elements;
};

// ---- Objects -----------------------------------------------------------------------------------
// Device objects are reference counted: creators and getters hand out one reference, which the
// receiver gives back with Release. An implementation derives its own objects from these and may
// free its part when the count reaches zero.
class GfxObject {
public:
    GfxObject() = default;
    GfxObject(const GfxObject&) = delete;
    GfxObject& operator=(const GfxObject&) = delete;
    void AddRef() { ++refCount_; }
    // Gives back one reference; answers the references left (the object is gone at 0).
    int32_t Release();
    int32_t RefCount() const { return refCount_; }

protected:
    virtual ~GfxObject() = default;

private:
    int32_t refCount_ = 1;
};

// A 2-D image the device can draw into or copy: a texture level, a render target, a depth-stencil
// buffer or the back buffer.
class GfxSurface : public GfxObject {
public:
    int32_t width = 0;
    int32_t height = 0;
    uint32_t format = GFX_FMT_UNKNOWN;
    uint32_t usage = 0;
    GfxPool pool = GFX_POOL_DEFAULT;
    int32_t multiSampleType = 0;
    bool lockable = false;
};

class GfxTexture : public GfxObject {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t levels = 1;
    uint32_t format = GFX_FMT_UNKNOWN;
    uint32_t usage = 0;
    GfxPool pool = GFX_POOL_DEFAULT;
    uint32_t priority = 0;
};

class GfxVertexBuffer : public GfxObject {
public:
    int32_t sizeBytes = 0;
    uint32_t usage = 0;
    GfxPool pool = GFX_POOL_DEFAULT;
};

class GfxVertexDeclaration : public GfxObject {
public:
    // The elements without the end marker.
    int32_t elementCount = 0;
    GfxVertexElement elements[64] = {};
};

class GfxShader : public GfxObject {};

// ---- The device --------------------------------------------------------------------------------
class GfxDevice {
public:
    virtual ~GfxDevice() = default;

    // -- Interface object: adapters and capabilities, usable before a device exists.
    // Opens the device interface; `extended` asks for the flavour with compositor-friendly present
    // and lost-device rules. False when the platform has no usable graphics.
    virtual bool Open(bool extended) = 0;
    virtual int32_t GetAdapterCount() = 0;
    virtual bool GetAdapterInfo(int32_t adapter, GfxAdapterInfo* out) = 0;
    // Display modes of the adapter (every pixel depth the adapter lists).
    virtual int32_t GetAdapterModeCount(int32_t adapter) = 0;
    virtual bool GetAdapterMode(int32_t adapter, int32_t index, GfxDisplayMode* out) = 0;
    virtual bool GetAdapterDisplayMode(int32_t adapter, GfxDisplayMode* out) = 0;
    virtual bool CheckDeviceMultiSampleType(int32_t adapter, uint32_t format, bool windowed,
                                            int32_t samples) = 0;

    // -- Device lifetime.
    virtual GfxResult CreateDevice(int32_t adapter, uint32_t behaviourFlags, GfxPresentParams* params) = 0;
    // Releases the device and everything it holds; the interface stays open.
    virtual void ReleaseDevice() = 0;
    virtual bool HasDevice() = 0;
    virtual GfxResult GetCaps(GfxCaps* out) = 0;
    // GFX_OK, GFX_E_DEVICELOST (lost, cannot be reset yet) or GFX_E_DEVICENOTRESET.
    virtual GfxResult TestCooperativeLevel() = 0;
    // Applies new presentation parameters. Default-pool resources must have been released;
    // managed resources survive. Render targets and states return to their defaults.
    virtual GfxResult Reset(GfxPresentParams* params) = 0;
    virtual GfxResult GetDisplayMode(GfxDisplayMode* out) = 0;
    // In the vertical blank now? False when the device cannot tell (callers stop waiting).
    virtual bool GetRasterStatus(bool* inVBlank) = 0;

    // -- Frame.
    virtual GfxResult BeginScene() = 0;
    virtual GfxResult EndScene() = 0;
    virtual GfxResult Present() = 0;
    // Clears the current viewport rectangle of the bound targets: `flags` GFX_CLEAR_*, colour
    // 0xAARRGGBB, depth 0..1, stencil.
    virtual GfxResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;

    // -- Fixed-function state. Values are those of the constants above; a value outside a state's
    // list (frame drawing sets some states to 0 directly) acts as that state's "off" or default
    // (culling none, comparison always, and so on), never as an error.
    virtual GfxResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual GfxResult SetSamplerState(int32_t sampler, uint32_t state, uint32_t value) = 0;
    virtual GfxResult SetTextureStageState(int32_t stage, uint32_t state, uint32_t value) = 0;
    virtual GfxResult SetTransform(uint32_t kind, const Matrix4& matrix) = 0;
    // Setting render target 0 also resets the viewport to the whole target.
    virtual GfxResult SetViewport(const GfxViewport& viewport) = 0;
    virtual GfxResult GetViewport(GfxViewport* out) = 0;
    virtual GfxResult SetMaterial(const GfxMaterial& material) = 0;
    virtual GfxResult SetLight(int32_t index, const GfxLight& light) = 0;
    virtual GfxResult LightEnable(int32_t index, bool enable) = 0;

    // -- Vertices and drawing.
    virtual GfxResult CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool,
                                         GfxVertexBuffer** out) = 0;
    // Locks `bytes` from `offset` (0 bytes: to the end). GFX_LOCK_DISCARD gives fresh memory whose
    // old contents the device may still be drawing; GFX_LOCK_NOOVERWRITE promises not to touch
    // vertices already drawn.
    virtual GfxResult LockVertexBuffer(GfxVertexBuffer* buffer, int32_t offset, int32_t bytes, uint32_t flags,
                                       void** out) = 0;
    virtual GfxResult UnlockVertexBuffer(GfxVertexBuffer* buffer) = 0;
    // `elements` ends with GFX_DECL_END.
    virtual GfxResult CreateVertexDeclaration(const GfxVertexElement* elements,
                                              GfxVertexDeclaration** out) = 0;
    // A flexible vertex format layout; 0 leaves the declaration in force.
    virtual GfxResult SetFVF(uint32_t fvf) = 0;
    virtual GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) = 0;
    virtual GfxResult SetStreamSource(int32_t stream, GfxVertexBuffer* buffer, int32_t offsetBytes,
                                      int32_t stride) = 0;
    virtual GfxResult DrawPrimitive(int32_t kind, int32_t startVertex, int32_t primitiveCount) = 0;
    // Draws straight from memory (the vertices are read before the call returns).
    virtual GfxResult DrawPrimitiveUP(int32_t kind, int32_t primitiveCount, const void* vertices,
                                      int32_t stride) = 0;

    // -- Textures and surfaces.
    virtual GfxResult CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage,
                                    uint32_t format, GfxPool pool, GfxTexture** out) = 0;
    // A render target surface of its own (multisampled when asked); `lockable` allows LockSurface.
    virtual GfxResult CreateRenderTarget(int32_t width, int32_t height, uint32_t format,
                                         int32_t multiSampleType, bool lockable, GfxSurface** out) = 0;
    virtual GfxResult CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format,
                                                int32_t multiSampleType, bool discard, GfxSurface** out) = 0;
    // One reference to level `level` of the texture.
    virtual GfxResult GetSurfaceLevel(GfxTexture* texture, int32_t level, GfxSurface** out) = 0;
    virtual GfxResult GetBackBuffer(GfxSurface** out) = 0;
    // Null `rect` locks the whole level.
    virtual GfxResult LockRect(GfxTexture* texture, int32_t level, const GfxRect* rect, uint32_t flags,
                               GfxLockedRect* out) = 0;
    virtual GfxResult UnlockRect(GfxTexture* texture, int32_t level) = 0;
    virtual GfxResult LockSurface(GfxSurface* surface, const GfxRect* rect, uint32_t flags,
                                  GfxLockedRect* out) = 0;
    virtual GfxResult UnlockSurface(GfxSurface* surface) = 0;
    // Marks a region (null: all) of a system-memory texture for the next UpdateTexture.
    virtual GfxResult AddDirtyRect(GfxTexture* texture, const GfxRect* rect) = 0;
    // Copies a system-memory texture into a default-pool texture of the same size.
    virtual GfxResult UpdateTexture(GfxTexture* source, GfxTexture* destination) = 0;
    // Copies a rectangle between device surfaces, scaling with the filter (GFX_TEXF_*). Null
    // rectangles mean whole surfaces.
    virtual GfxResult StretchRect(GfxSurface* source, const GfxRect* sourceRect, GfxSurface* destination,
                                  const GfxRect* destinationRect, uint32_t filter) = 0;
    virtual GfxResult SetTexture(int32_t stage, GfxTexture* texture) = 0;
    virtual void PreLoad(GfxTexture* texture) = 0;
    // Answers the previous priority.
    virtual uint32_t SetPriority(GfxTexture* texture, uint32_t priority) = 0;

    // -- Render targets. Index 0..3; the back buffer is target 0 after creation and reset.
    virtual GfxResult GetRenderTarget(int32_t index, GfxSurface** out) = 0;
    virtual GfxResult SetRenderTarget(int32_t index, GfxSurface* surface) = 0;
    virtual GfxResult GetDepthStencilSurface(GfxSurface** out) = 0;
    virtual GfxResult SetDepthStencilSurface(GfxSurface* surface) = 0;

    // -- Shaders. Compiles and links both stages; the compiler's status decides. `messages`
    // receives the compiler's text (allocated with the memory manager; the caller frees it): on
    // failure the errors, with `failedStage` naming the stage; on success any notes the compiler
    // printed for a good program (null when it printed none).
    virtual GfxResult CreateShader(const GfxShaderSource& source, GfxShader** out, int32_t* failedStage,
                                   char** messages) = 0;
    virtual int32_t GetShaderConstantCount(GfxShader* shader) = 0;
    virtual bool GetShaderConstant(GfxShader* shader, int32_t index, GfxShaderConstant* out) = 0;
    // Null returns to the fixed-function stage.
    virtual GfxResult SetShader(GfxShader* shader) = 0;
    virtual GfxResult SetShaderConstantF(GfxShaderStage stage, int32_t startRegister, const float* values,
                                         int32_t vectorCount) = 0;
    virtual GfxResult SetShaderConstantI(GfxShaderStage stage, int32_t startRegister, const int32_t* values,
                                         int32_t vectorCount) = 0;
    virtual GfxResult SetShaderConstantB(GfxShaderStage stage, int32_t startRegister, const int32_t* values,
                                         int32_t count) = 0;
};

// The device the graphics code draws through: null while no device exists (before graphics
// start-up, after shut-down), which every graphics operation tests first. Set by graphics
// start-up once the implementation's CreateDevice has succeeded.
extern GfxDevice* g_GfxDevice;
inline GfxDevice* GR_Device() {
    return g_GfxDevice;
}
