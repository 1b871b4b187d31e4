#include "Files/Graphics/Image_Bitmap.h"

#include <algorithm>
#include <cstring>

#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A runtime-built head: offset 52, header size 40, the size, 1 plane, the bits, no compression.
void WriteHead(uint8_t* block, int32_t totalSize, int32_t width, int32_t height, int32_t bits) {
    memset(block, 0, BITMAP_HEAD_BYTES);
    WriteU32(block, static_cast<uint32_t>(totalSize + 2));
    WriteU32(block + 8, BITMAP_HEAD_BYTES);
    WriteU32(block + 12, 40);
    WriteU32(block + 16, static_cast<uint32_t>(width));
    WriteU32(block + 20, static_cast<uint32_t>(height));
    block[24] = 1;
    block[26] = static_cast<uint8_t>(bits);
}

int32_t BitsOfFormat(int32_t format) {
    static const int32_t bits[] = {32, 1, 4, 8, 15, 16, 24, 32};
    return (format >= 1 && format <= 7) ? bits[format] : 32;
}

}  // namespace

int32_t Bitmap_RowBytes(int32_t format, int32_t width) {
    // In 64 bits: a width from a file header may be anything.
    int64_t bytes;
    switch (format) {
        case BITMAP_FORMAT_1BIT:
            bytes = width / 8;
            break;
        case BITMAP_FORMAT_4BIT:
            bytes = width / 2;
            break;
        case BITMAP_FORMAT_8BIT:
            bytes = width;
            break;
        case BITMAP_FORMAT_15BIT:
        case BITMAP_FORMAT_16BIT:
            bytes = 2ll * width;
            break;
        case BITMAP_FORMAT_24BIT:
            bytes = 3ll * width;
            break;
        default:
            bytes = 4ll * width;
            break;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(bytes, INT32_MIN, INT32_MAX));
}

int32_t Bitmap_FormatOfBits(int32_t bits) {
    switch (bits) {
        case 1:
            return BITMAP_FORMAT_1BIT;
        case 4:
            return BITMAP_FORMAT_4BIT;
        case 8:
            return BITMAP_FORMAT_8BIT;
        case 15:
            return BITMAP_FORMAT_15BIT;
        case 16:
            return BITMAP_FORMAT_16BIT;
        case 24:
            return BITMAP_FORMAT_24BIT;
        default:
            return BITMAP_FORMAT_32BIT;
    }
}

TBitmap* CreateTBitmap() {
    return new TBitmap;
}

TBitmap::~TBitmap() {
    MM_FREE(block_);
}

void TBitmap::SetWidth(int32_t width) {
    width_ = width;
    rowBytes_ = Bitmap_RowBytes(format_, width_);
    ++changes_;
}

void TBitmap::SetHeight(int32_t height) {
    height_ = height;
    ++changes_;
}

void TBitmap::SetFormat(int32_t format) {
    format_ = format;
    rowBytes_ = Bitmap_RowBytes(format_, width_);
    ++changes_;
}

void TBitmap::FreeData() {
    MM_FREE(block_);
    block_ = nullptr;
    pixels_ = nullptr;
    blockSize_ = 0;
    ++changes_;
}

uint8_t* TBitmap::Lock(int32_t row, uint8_t** rowPointer, int32_t* rowBytes) {
    if (!block_) {
        int64_t bytes =
            static_cast<int64_t>(std::max(0, rowBytes_)) * std::max(0, height_) + BITMAP_HEAD_BYTES;
        if (bytes > INT32_MAX) return nullptr;
        block_ = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(bytes), true));
        blockSize_ = static_cast<int32_t>(bytes);
        WriteHead(block_, blockSize_, width_, height_, BitsOfFormat(format_));
        pixels_ = block_ + BITMAP_HEAD_BYTES;
    }
    if (rowBytes) *rowBytes = rowBytes_;
    if (rowPointer) *rowPointer = pixels_ + static_cast<ptrdiff_t>(row) * rowBytes_;
    return pixels_;
}

bool TBitmap::TakeStreamHeader() {
    if (blockSize_ < BITMAP_HEAD_BYTES) {
        FreeData();
        return false;
    }
    uint32_t offset = ReadU32(block_ + 8);
    int32_t w = static_cast<int32_t>(ReadU32(block_ + 16));
    int32_t h = static_cast<int32_t>(ReadU32(block_ + 20));
    int32_t bits = block_[26] | (block_[27] << 8);
    int32_t format = Bitmap_FormatOfBits(bits);
    // The sizes are checked before the row size is computed from them.
    if (w <= 0 || h <= 0 || w > 65536 || h > 65536) {
        FreeData();
        return false;
    }
    int32_t rowBytes = Bitmap_RowBytes(format, w);
    int64_t start = static_cast<int64_t>(offset) - 2;
    int64_t need = static_cast<int64_t>(rowBytes) * h;
    if (start < BITMAP_HEAD_BYTES || start + need > blockSize_) {
        FreeData();
        return false;
    }
    width_ = w;
    height_ = h;
    format_ = format;
    rowBytes_ = rowBytes;
    pixels_ = block_ + start;
    return true;
}

void TBitmap::LoadFromStream(CStream* stream) {
    FreeData();
    if (!stream || stream->GetPosition() >= stream->GetSize()) return;
    char signature[2] = {};
    if (stream->Read(signature, 2) != 2 || signature[0] != 'B' || signature[1] != 'M') return;
    int64_t size = stream->GetSize();
    if (size - 2 > INT32_MAX || size < 2) return;
    block_ = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(size), true));
    blockSize_ = static_cast<int32_t>(size - 2);
    stream->Seek(2);
    stream->Read(block_, blockSize_);
    if (!TakeStreamHeader()) return;
    // Row 0 becomes the top row.
    for (int32_t i = 0; i < height_ / 2; ++i)
        std::swap_ranges(pixels_ + static_cast<size_t>(i) * rowBytes_,
                         pixels_ + static_cast<size_t>(i + 1) * rowBytes_,
                         pixels_ + static_cast<size_t>(height_ - 1 - i) * rowBytes_);
    if (format_ != BITMAP_FORMAT_8BIT) return;
    // Palette images become 32-bit: entries of 4 bytes (blue, green, red, reserved) follow the
    // 40-byte header.
    int64_t bytes = BITMAP_HEAD_BYTES + 4ll * width_ * height_;
    if (bytes > INT32_MAX) {
        FreeData();
        return;
    }
    auto* converted = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(bytes), true));
    memcpy(converted, block_, BITMAP_HEAD_BYTES);
    converted[26] = 32;
    converted[27] = 0;
    WriteU32(converted + 8, BITMAP_HEAD_BYTES);
    const uint8_t* palette = block_ + BITMAP_HEAD_BYTES;
    uint32_t* out = reinterpret_cast<uint32_t*>(converted + BITMAP_HEAD_BYTES);
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t index = pixels_[static_cast<size_t>(y) * rowBytes_ + x];
            const uint8_t* entry = palette + index * 4;
            uint32_t colour = 0xFF000000u;
            if (entry + 4 <= block_ + blockSize_)
                colour |= (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[1]) << 8) |
                          entry[0];
            memcpy(&out[static_cast<size_t>(y) * width_ + x], &colour, 4);
        }
    }
    MM_FREE(block_);
    block_ = converted;
    blockSize_ = static_cast<int32_t>(bytes);
    pixels_ = block_ + BITMAP_HEAD_BYTES;
    format_ = BITMAP_FORMAT_32BIT;
    rowBytes_ = 4 * width_;
}

void TBitmap::Assign(IBitmap* other) {
    FreeData();
    if (!other) return;
    width_ = other->GetWidth();
    height_ = other->GetHeight();
    auto* source = dynamic_cast<TBitmap*>(other);
    if (!source || !source->block_ || source->blockSize_ <= 0) return;
    block_ = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(source->blockSize_), false));
    memcpy(block_, source->block_, static_cast<size_t>(source->blockSize_));
    blockSize_ = source->blockSize_;
    // A runtime-built block keeps its pixels right after the header; a stream block is read as
    // such.
    if (ReadU32(block_ + 8) == BITMAP_HEAD_BYTES) {
        pixels_ = block_ + BITMAP_HEAD_BYTES;
        format_ = source->format_;
        rowBytes_ = source->rowBytes_;
    } else {
        TakeStreamHeader();
    }
}

void TBitmap::Attach(uint8_t* block, int32_t size) {
    FreeData();
    if (!block || size < BITMAP_HEAD_BYTES) {
        MM_FREE(block);
        return;
    }
    block_ = block;
    blockSize_ = size;
    const int64_t w = static_cast<int32_t>(ReadU32(block + 16)), h = static_cast<int32_t>(ReadU32(block + 20));
    const int64_t offset = ReadU32(block + 8);
    if (w < 0 || h < 0 || w > INT32_MAX / 4 || offset > size || (w > 0 && h > (size - offset) / (4 * w))) {
        FreeData();
        width_ = height_ = 0;
        return;
    }
    width_ = static_cast<int32_t>(w);
    height_ = static_cast<int32_t>(h);
    format_ = BITMAP_FORMAT_32BIT;
    rowBytes_ = 4 * width_;
    pixels_ = block_ + offset;
}

BitmapLoader::BitmapLoader(const uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return;
    int64_t bytes = BITMAP_HEAD_BYTES + 4ll * width * height;
    if (bytes > INT32_MAX) return;
    size_ = static_cast<int32_t>(bytes);
    block_ = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(bytes), false));
    WriteHead(block_, size_, width, height, 32);
    memcpy(block_ + BITMAP_HEAD_BYTES, pixels, static_cast<size_t>(bytes - BITMAP_HEAD_BYTES));
    frames_ = 1;
}

BitmapLoader::~BitmapLoader() {
    MM_FREE(block_);
}

IBitmap* BitmapLoader::GetFrame(int32_t index) {
    if (index < 0 || index >= frames_) return nullptr;
    auto* copy = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(size_), false));
    memcpy(copy, block_, static_cast<size_t>(size_));
    TBitmap* bitmap = CreateTBitmap();
    bitmap->Attach(copy, size_);
    return bitmap;
}

IBitmapLoader* CreateBitmapLoader(const uint32_t* pixels, int32_t width, int32_t height) {
    return new BitmapLoader(pixels, width, height);
}
