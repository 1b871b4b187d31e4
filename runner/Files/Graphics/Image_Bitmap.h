// The runtime's in-memory bitmaps. TBitmap keeps an image in the layout of a BMP file body (the
// file without its "BM" signature: file size, reserved word, pixel offset, the 40-byte information
// header, any palette, the rows) behind the IBitmap interface; sprites, backgrounds, surfaces and
// screen capture build and read pixels through it. BitmapLoader holds one decoded 32-bit frame
// behind IBitmapLoader.
//
// Rows are not padded: row bytes are w / 8, w / 2, w, 2w, 2w, 3w, 4w for formats 1..7 (any other
// format 4w). Blocks built here (Lock, BitmapLoader, Attach) store 52 as the pixel offset and keep
// their pixels right after the header; a block read from a BMP stream keeps the file's offset, and
// its pixels start at block + offset - 2. Rows are top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

enum : int32_t {
    BITMAP_FORMAT_1BIT = 1,
    BITMAP_FORMAT_4BIT = 2,
    BITMAP_FORMAT_8BIT = 3,
    BITMAP_FORMAT_15BIT = 4,
    BITMAP_FORMAT_16BIT = 5,
    BITMAP_FORMAT_24BIT = 6,
    BITMAP_FORMAT_32BIT = 7,
};
constexpr int32_t BITMAP_HEAD_BYTES = 52;

// Row bytes of a format for a width.
int32_t Bitmap_RowBytes(int32_t format, int32_t width);
// The format of a bits-per-pixel count read from a header.
int32_t Bitmap_FormatOfBits(int32_t bits);

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // Reads a BMP image ("BM" first) from the stream; anything else leaves no data.
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() = 0;
    virtual void SetFormat(int32_t format) = 0;
    virtual int32_t GetFormat() = 0;
    // Allocates a zeroed block when there is none; reports the row bytes and the given row's
    // address where asked; returns the pixels.
    virtual uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* rowBytes) = 0;
    virtual void Unlock(int32_t handle) = 0;
    virtual void Assign(IBitmap* other) = 0;
    virtual void FreeData() = 0;
    virtual int32_t GetExtra() = 0;
    // Takes a runtime-built block (offset 52) as its own: 32-bit pixels of the header's size.
    virtual void Attach(uint8_t* block, int32_t size) = 0;
};

class TBitmap : public IBitmap {
public:
    ~TBitmap() override;
    void LoadFromStream(CStream* stream) override;
    void SetWidth(int32_t width) override;
    int32_t GetWidth() override { return width_; }
    void SetHeight(int32_t height) override;
    int32_t GetHeight() override { return height_; }
    void SetFormat(int32_t format) override;
    int32_t GetFormat() override { return format_; }
    uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* rowBytes) override;
    void Unlock(int32_t) override {}
    void Assign(IBitmap* other) override;
    void FreeData() override;
    int32_t GetExtra() override { return extra_; }
    void Attach(uint8_t* block, int32_t size) override;

    // For the implementation's own kind (Assign reads another TBitmap's block).
    const uint8_t* Block() const { return block_; }
    int32_t BlockSize() const { return blockSize_; }
    uint8_t* Pixels() const { return pixels_; }
    int32_t RowBytes() const { return rowBytes_; }
    int32_t ChangeCount() const { return changes_; }

private:
    // Reads the header of the block as a BMP stream block; false (data freed) when it does not
    // describe pixels inside the block.
    bool TakeStreamHeader();

    uint8_t* block_ = nullptr;
    int32_t extra_ = 0;
    uint8_t* pixels_ = nullptr;
    int32_t blockSize_ = 0;
    int32_t format_ = BITMAP_FORMAT_32BIT;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rowBytes_ = 0;
    int32_t minusOne_ = -1;
    int32_t changes_ = -1;
};

// A new, empty 32-bit bitmap.
TBitmap* CreateTBitmap();

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool Query() = 0;
    virtual int32_t GetFrameCount() = 0;
    // A new bitmap holding a copy of frame i, or null.
    virtual IBitmap* GetFrame(int32_t index) = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    BitmapLoader(const uint32_t* pixels, int32_t width, int32_t height);
    ~BitmapLoader() override;
    bool Query() override { return false; }
    int32_t GetFrameCount() override { return frames_; }
    IBitmap* GetFrame(int32_t index) override;

private:
    uint8_t* block_ = nullptr;
    int32_t size_ = 0;
    int32_t frames_ = 0;
    int32_t zero_ = 0, one_ = 1;
};

// A loader of one 32-bit frame (a copy of w x h pixels).
IBitmapLoader* CreateBitmapLoader(const uint32_t* pixels, int32_t width, int32_t height);
