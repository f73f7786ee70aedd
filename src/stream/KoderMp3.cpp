/*
 * Sets up one libmp3lame encoder for constant bit rate, joint stereo, with the same rate in and
 * out, and keeps it for the object's lifetime. Koduj then turns interleaved float frames into MP3
 * bytes appended to the caller's vector.
 */
#include "stream/KoderMp3.h"

#include <lame/lame.h>

#include <stdexcept>
#include <string>

namespace pelorix {

KoderMp3::KoderMp3(int rate, int kbps) : rate_(rate) {
  lame_ = lame_init();
  if (!lame_) throw std::runtime_error("the MP3 encoder cannot start");
  lame_set_in_samplerate(lame_, rate);
  lame_set_out_samplerate(lame_, rate);
  lame_set_num_channels(lame_, 2);
  lame_set_mode(lame_, JOINT_STEREO);
  lame_set_brate(lame_, kbps);
  lame_set_VBR(lame_, vbr_off);
  // Good quality at a few per cent of the cost of the best.
  lame_set_quality(lame_, 5);
  lame_set_bWriteVbrTag(lame_, 0);
  // The encoder is closed and the pointer nulled before throwing, because a destructor does not
  // run for a constructor that throws.
  if (lame_init_params(lame_) < 0) {
    lame_close(lame_);
    lame_ = nullptr;
    throw std::runtime_error("the MP3 encoder refuses " + std::to_string(rate) + " Hz at " + std::to_string(kbps) +
                             " kbit/s");
  }
}

KoderMp3::~KoderMp3() {
  if (lame_) lame_close(lame_);
}

void KoderMp3::Koduj(const float* stereo, int frames, std::vector<uint8_t>& out) {
  if (frames <= 0) return;
  // The worst case lame documents: 1.25 × samples + 7200 bytes.
  const size_t poczatek = out.size();
  // For 1024 frames this reserves 1280 + 7200 = 8480 bytes past the old end.
  out.resize(poczatek + static_cast<size_t>(frames) * 5 / 4 + 7200);
  const int n = lame_encode_buffer_interleaved_ieee_float(lame_, stereo, frames, out.data() + poczatek,
                                                          static_cast<int>(out.size() - poczatek));
  // The vector is cut back to the bytes actually written; a negative error code from lame appends
  // nothing.
  out.resize(poczatek + static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace pelorix
