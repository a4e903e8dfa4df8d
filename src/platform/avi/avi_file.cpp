/*
 * Writes AVI files through FFmpeg's libraries. Create sets up the container, the encoder and the
 * streams, and opens the file last. WriteFrame converts a picture to the encoder's pixel format
 * and compresses it, while WriteSound wraps raw PCM; both fill the one shared packet and pass it
 * to WritePacket. Finish has to come last, as it writes the trailer; destroying the object without
 * it releases everything but leaves the file without one.
 */
#include "platform/avi/avi_file.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vorlen {
namespace {

// One row per compressor. OpenEncoder uses the enumeration's value as the index into the table, so
// a new compressor needs its row at the same position.
struct Codec {
    AviCompressor Compressor;
    AVCodecID Id;
    // The format each picture is converted to before it reaches the encoder.
    AVPixelFormat Pixels;
};

/// In the order of AviCompressor.
constexpr Codec Codecs[] = {
    {AviCompressor::Uncompressed, AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24},
    {AviCompressor::Lossless, AV_CODEC_ID_FFV1, AV_PIX_FMT_0RGB32},
    // Full colour resolution, since a console's picture has detail in every pixel.
    {AviCompressor::MotionJpeg, AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ444P},
};

constexpr int FinestQuantiser = 1;
constexpr int CoarsestQuantiser = 31;

// Maps quality to a quantiser, where a lower number is finer. Quality 100 gives 31 - 30 = 1,
// quality 90 gives 31 - 27 = 4, and quality 1 gives 31, since 30 / 100 rounds down to 0. Values
// out of range are clamped first.
int QuantiserFor(int quality) {
    return CoarsestQuantiser - std::clamp(quality, 1, 100) * (CoarsestQuantiser - FinestQuantiser) / 100;
}

// One deleter for all the library's objects, chosen by overload. The library's free functions want
// the address of a pointer, and the parameter serves as that pointer.
struct Release {
    void operator()(AVCodecContext* encoder) const { avcodec_free_context(&encoder); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* converter) const { sws_freeContext(converter); }
    // Freeing the context does not close its file, so the file is closed first.
    void operator()(AVFormatContext* container) const {
        avio_closep(&container->pb);
        avformat_free_context(container);
    }
};

template <class T>
using Owned = std::unique_ptr<T, Release>;

class LibavFile final : public AviFile {
public:
    // Each stage needs the one before: the stream copies its parameters from the opened encoder,
    // and the header needs every stream. The file is opened last, so an earlier failure leaves an
    // existing file as it was.
    bool Open(const std::string& path, const AviFormat& format, const AviCompression& compression) {
        format_ = format;
        AVFormatContext* container = nullptr;
        avformat_alloc_output_context2(&container, nullptr, "avi", nullptr);
        container_.reset(container);
        return container && packet_ && OpenEncoder(compression) && AddVideoStream() &&
               (!format.Sound || AddSoundStream(*format.Sound)) && StartFile(path);
    }

    bool WriteFrame(u64 index, std::span<const u8> frame) override {
        // Three bytes a pixel with no padding between rows. A frame of any other size is refused
        // before a byte of it is read. The encoder may still hold a reference to the last
        // picture's buffer, so the frame is made writable before it is filled again.
        int stride = format_.Width * 3;
        if (frame.size() != size_t(stride) * format_.Height || av_frame_make_writable(frame_.get()) < 0)
            return false;
        const u8* firstRow = frame.data();
        // For formats that start at the top, the conversion begins at the last row handed in and
        // walks backwards. At 640 by 480 the stride is 1920, so it starts at byte 921600 - 1920 =
        // 919680 with a stride of -1920.
        if (!StoresBottomRowFirst()) {
            firstRow += frame.size() - stride;
            stride = -stride;
        }
        const u8* const planes[4] = {firstRow};
        const int strides[4] = {stride};
        sws_scale(converter_.get(), planes, strides, 0, format_.Height, frame_->data, frame_->linesize);
        // The encoder's time base is the length of one frame, so the frame's index serves as its
        // timestamp.
        frame_->pts = static_cast<s64>(index);

        // None of our compressors holds a frame back.
        return avcodec_send_frame(encoder_.get(), frame_.get()) >= 0 &&
               avcodec_receive_packet(encoder_.get(), packet_.get()) >= 0 && WritePacket(*video_, encoder_->time_base);
    }

    bool WriteSound(u64 position, std::span<const u8> samples) override {
        if (!format_.Sound || av_new_packet(packet_.get(), static_cast<int>(samples.size())) < 0)
            return false;
        std::ranges::copy(samples, packet_->data);
        // PCM is not reordered, so both timestamps are the same. They count samples: at 32000 Hz,
        // position 16000 is half a second.
        packet_->pts = packet_->dts = static_cast<s64>(position);
        packet_->flags = AV_PKT_FLAG_KEY;
        return WritePacket(*sound_, {1, static_cast<int>(format_.Sound->Rate)});
    }

    bool Finish() override {
        // The file pointer is null once the file has been closed, so a second call fails instead
        // of writing again.
        if (!container_->pb)
            return false;
        // The result is kept so that the file is closed even if the trailer could not be written.
        // Success needs both steps.
        const bool written = av_write_trailer(container_.get()) >= 0;
        return avio_closep(&container_->pb) >= 0 && written;
    }

private:
    bool StoresBottomRowFirst() const { return encoder_->codec_id == AV_CODEC_ID_RAWVIDEO; }

    bool OpenEncoder(const AviCompression& compression) {
        const Codec& codec = Codecs[static_cast<int>(compression.Compressor)];
        // Null if the library was built without this encoder. The context can be allocated even
        // so, and the check below catches both.
        const AVCodec* implementation = avcodec_find_encoder(codec.Id);
        encoder_.reset(avcodec_alloc_context3(implementation));
        if (!implementation || !encoder_ || !frame_)
            return false;

        // The frame and the encoder must agree on size and pixel format, so each pair is set in
        // one statement.
        frame_->width = encoder_->width = format_.Width;
        frame_->height = encoder_->height = format_.Height;
        frame_->format = encoder_->pix_fmt = codec.Pixels;
        // The time base is the inverse of the frame rate: rate 60 with scale 1 gives ticks of 1/60
        // second.
        encoder_->time_base = {static_cast<int>(format_.FrameRateScale), static_cast<int>(format_.FrameRate)};
        encoder_->gop_size = 1;
        // A fixed quantiser is used instead of a bit rate. The library takes it multiplied by
        // FF_QP2LAMBDA, so quality 90 is passed as 4 times that factor. The minimum is lowered to
        // 1 because the library's default of 2 would keep quality 100 from its finest setting.
        if (codec.Compressor == AviCompressor::MotionJpeg) {
            encoder_->flags |= AV_CODEC_FLAG_QSCALE;
            encoder_->qmin = FinestQuantiser;
            frame_->quality = encoder_->global_quality = QuantiserFor(compression.Quality) * FF_QP2LAMBDA;
        }
        // Source and target have the same size, so this changes only the pixel format and scales
        // nothing.
        converter_.reset(sws_getContext(format_.Width, format_.Height, AV_PIX_FMT_BGR24, format_.Width, format_.Height,
                                        codec.Pixels, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                                        nullptr, nullptr));
        // Opening comes after all the fields are set, as the encoder reads them then. The frame's
        // buffer likewise needs its size and format first.
        return converter_ && avcodec_open2(encoder_.get(), implementation, nullptr) >= 0 &&
               av_frame_get_buffer(frame_.get(), 0) >= 0;
    }

    bool AddVideoStream() {
        video_ = avformat_new_stream(container_.get(), nullptr);
        if (!video_ || avcodec_parameters_from_context(video_->codecpar, encoder_.get()) < 0)
            return false;
        video_->time_base = encoder_->time_base;
        if (!StoresBottomRowFirst())
            return true;
        // A plain bitmap, which every player knows: no codec tag, and a positive height.
        video_->codecpar->codec_tag = 0;
        // Tells the muxer that the raw rows run from the bottom up. A library without this option
        // returns an error, and then no file is created.
        return av_opt_set_int(container_->priv_data, "flipped_raw_rgb", 1, 0) >= 0;
    }

    // Sound goes in uncompressed, with no encoder to copy from, so the parameters are filled in by
    // hand.
    bool AddSoundStream(const PcmFormat& sound) {
        sound_ = avformat_new_stream(container_.get(), nullptr);
        if (!sound_)
            return false;
        AVCodecParameters& parameters = *sound_->codecpar;
        parameters.codec_type = AVMEDIA_TYPE_AUDIO;
        parameters.codec_id = sound.SixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
        parameters.sample_rate = static_cast<int>(sound.Rate);
        parameters.block_align = static_cast<int>(sound.BlockAlign());
        // Widened to 64 bits before multiplying. At 32000 Hz with blocks of 4 bytes it comes to
        // 1024000 bits a second.
        parameters.bit_rate = s64{sound.Rate} * sound.BlockAlign() * 8;
        av_channel_layout_default(&parameters.ch_layout, static_cast<int>(sound.Channels()));
        sound_->time_base = {1, parameters.sample_rate};
        return true;
    }

    bool StartFile(const std::string& path) {
        // Without the prefix, a name with a colon in it would be taken for a protocol.
        if (avio_open(&container_->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0 ||
            avformat_write_header(container_.get(), nullptr) < 0)
            return false;
        // Output is buffered, so the header is pushed out now; a disk that cannot take it then
        // shows up here and not in the middle of a recording.
        avio_flush(container_->pb);
        return container_->pb->error == 0;
    }

    // Expects packet_ to be filled, with timestamps in timeBase, and leaves it empty for the next
    // caller. Packets go out in the order of the calls, so the caller decides how sound and
    // pictures are interleaved.
    bool WritePacket(const AVStream& stream, AVRational timeBase) {
        packet_->stream_index = stream.index;
        // Writing the header may have changed the stream's time base, so the stream's present
        // value is used and not the one asked for.
        av_packet_rescale_ts(packet_.get(), timeBase, stream.time_base);
        const bool written = av_write_frame(container_.get(), packet_.get()) >= 0;
        // av_write_frame does not take over the packet's data, so it is released here whether or
        // not the write succeeded.
        av_packet_unref(packet_.get());
        return written;
    }

    AviFormat format_;
    Owned<AVFormatContext> container_;
    Owned<AVCodecContext> encoder_;
    Owned<SwsContext> converter_;
    Owned<AVFrame> frame_{av_frame_alloc()};
    Owned<AVPacket> packet_{av_packet_alloc()};
    // Both streams belong to container_ and are freed with it. sound_ stays null for a recording
    // without sound.
    AVStream* video_ = nullptr;
    AVStream* sound_ = nullptr;
};

} // namespace

std::vector<AviCompressor> AvailableAviCompressors() {
    std::vector<AviCompressor> available;
    for (const Codec& codec : Codecs)
        if (avcodec_find_encoder(codec.Id))
            available.push_back(codec.Compressor);
    return available;
}

std::unique_ptr<AviFile> AviFile::Create(const std::string& path, const AviFormat& format,
                                         const AviCompression& compression) {
    // This level applies to the library in the whole process, not just to this file.
    av_log_set_level(AV_LOG_ERROR);
    auto file = std::make_unique<LibavFile>();
    return file->Open(path, format, compression) ? std::move(file) : nullptr;
}

} // namespace vorlen
