#include "core/search/reply_stream.h"

#include "core/search/protocol.h"
#include "core/web/decode_text.h"

namespace xyx {

ReplyStreamReader::ReplyStreamReader(RecordFn onRecord, ResetFn onReset)
    : onRecord_(std::move(onRecord)), onReset_(std::move(onReset)) {}
ReplyStreamReader::~ReplyStreamReader() = default;

void ReplyStreamReader::Feed(RawView bytes) {
  body_.append(bytes.view());
}

ReplyStreamReader::End ReplyStreamReader::Finish(bool) {
  End end;
  LocalText reply = DecodeText(RawView(body_));
  std::string text;
  if (const auto view = ResultTextView(reply.view())) {
    text = std::string(*view);
    end.resultText = end.ended = true;
  } else if (auto t = ResultText(reply.view())) {
    text = std::move(*t);
    end.resultText = end.ended = true;
  } else {
    end.reply = std::move(reply);
    return end;
  }
  ResultRecordReader reader(text);
  RecordView record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (!isRecord) continue;
    ++end.records;
    onRecord_(record);
  }
  return end;
}

}  // namespace xyx
