#pragma once
#include <cstddef>
#include <functional>

#include "core/search/result_text.h"
#include "core/text/typed_text.h"

namespace xyx {

class ReplyStreamReader {
 public:
  using RecordFn = std::function<void(const RecordView& record)>;
  using ResetFn = std::function<void()>;

  ReplyStreamReader(RecordFn onRecord, ResetFn onReset);
  ~ReplyStreamReader();
  ReplyStreamReader(const ReplyStreamReader&) = delete;
  ReplyStreamReader& operator=(const ReplyStreamReader&) = delete;

  void Feed(RawView bytes);

  struct End {
    bool resultText = false;
    bool ended = false;
    std::size_t records = 0;
    LocalText reply{};
  };
  End Finish(bool whole);

 private:
  RecordFn onRecord_;
  ResetFn onReset_;
  std::string body_;
};

}  // namespace xyx
