// The video library's decoder: an Ogg stream's first Theora stream, read from a file or from bytes
// in memory, decoded frame by frame and converted from Y'CbCr to 0xAARRGGBB pixels. Other
// streams of the file (sound among them) are skipped.
//
// The bytes come from outside: a file that is not Ogg, has no Theora stream among its first
// streams, has headers that do not decode, a picture larger than kMaxSide either way, or a frame
// rate outside 1/1000 .. 1000 frames a second is refused by Open, which then holds nothing. The
// headers must come within the first kMaxHeaderBytes; a packet larger than kMaxPacketBytes ends
// the stream. Damaged data packets after the headers are skipped (the frame before stays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace videoplayer {

constexpr uint32_t kMaxSide = 4096;
constexpr size_t kMaxHeaderBytes = 1 << 20;
constexpr long kMaxPacketBytes = 8 << 20;

// Where the bytes come from; Rewind goes back to the first byte.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `out`; 0 at the end or on an error.
    virtual size_t Read(uint8_t* out, size_t size) = 0;
    virtual bool Rewind() = 0;
};

// A file opened by path (it stays open while the source lives); null when it does not open.
std::unique_ptr<ByteSource> OpenFileSource(const char* path);
// Bytes the caller keeps alive for the source's life.
std::unique_ptr<ByteSource> MemorySource(const uint8_t* data, size_t size);

class TheoraStream {
public:
    TheoraStream();
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Reads the headers from the start of the source and keeps it; false, holding nothing, when
    // the source is refused (see above), with the reason in *why when that is not null.
    bool Open(std::unique_ptr<ByteSource> source, std::string* why = nullptr);
    bool IsOpen() const;
    void Close();
    // Back to before the first frame (the headers are read again); false, closed, when that fails.
    bool Rewind();

    // The next frame (a repeated frame counts as one); false at the end of the stream.
    bool NextFrame();
    // The frame decoded last, as width() x height() words 0xAARRGGBB (opaque), rows top to bottom;
    // black before the first frame.
    void Convert(uint32_t* out) const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Frames a second as a fraction.
    uint32_t fpsNumerator() const { return fpsNumerator_; }
    uint32_t fpsDenominator() const { return fpsDenominator_; }

private:
    struct State;
    bool ReadHeaders(std::string* why);
    // The next page of the stream into the state's page; false at the end of the source.
    bool NextPage(size_t* budget);

    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<State> state_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t fpsNumerator_ = 0;
    uint32_t fpsDenominator_ = 1;
    bool haveFrame_ = false;
};

// One Y'CbCr sample as an opaque 0xAARRGGBB pixel (studio range, BT.601), integer arithmetic.
uint32_t YCbCrToARGB(int y, int cb, int cr);

}  // namespace videoplayer
