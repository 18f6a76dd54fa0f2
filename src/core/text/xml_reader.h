// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one XML reader of the program's own: a tokenizer that finds where each piece of markup
// ends, a strict reader of a start tag's attributes, and the resolver of entity and character
// references. What a document may hold (which names, which nesting, whether a declaration or
// a malformed reference fails it) is the caller's: the client reads SOAP toolkits' replies
// leniently, the service reads requests strictly.

#include <cstddef>
#include <string>
#include <string_view>

namespace xyx {

enum class XmlEncoding {
  kUtf8,   // byte by byte: no byte of a multi-byte sequence is ASCII
  kLocal,  // local text: a byte of 0x80 or more starts a two-byte character, whose second byte
           // is never taken for markup
};

struct XmlToken {
  enum class Kind {
    kText,         // character data as written, references unresolved; never empty
    kStartTag,     // <name attributes> or <name attributes/>
    kEndTag,       // </name rest>
    kCdata,        // <![CDATA[text]]>
    kComment,      // <!--...-->
    kInstruction,  // <?...?>
    kDeclaration,  // <!...>, an internal subset in brackets included
    kEnd,          // the end of the document
    kError,        // markup that is not closed, or a tag without a name
  };
  Kind kind = Kind::kEnd;
  // kText: the data; kCdata: the section's text; tags: the qualified name (up to a blank, "/"
  // or ">").
  std::string_view text{};
  // Tags: what stands between the name and ">" (or "/>"), quoted values kept whole.
  std::string_view rest{};
  bool selfClosing = false;  // kStartTag and kEndTag: the tag ends in "/>"
};

class XmlTokenizer {
 public:
  XmlTokenizer(std::string_view xml, XmlEncoding encoding) : xml_(xml), encoding_(encoding) {}
  // The next token; kEnd and kError repeat once reached.
  XmlToken Next();

 private:
  std::size_t Find(std::string_view needle, std::size_t from) const;
  XmlToken Markup();
  XmlToken Through(XmlToken::Kind kind, std::size_t from, std::string_view close);

  std::string_view xml_;
  XmlEncoding encoding_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// The part after the prefix of a qualified name.
std::string_view XmlLocalName(std::string_view qualified);

// Whether a name holds only XML name characters (ASCII letters, digits, ":", "_", "-", ".",
// and every byte of 0x80 or more) and at least one.
bool IsXmlName(std::string_view name);

// Reads a start tag's `rest` strictly: blanks, then name="value" or name='value' separated by
// blanks, each value free of "<". Values are given as written (references unresolved).
class XmlAttributeReader {
 public:
  explicit XmlAttributeReader(std::string_view rest) : rest_(rest) {}
  // False at the end, and also at the first malformed attribute, after which failed() is true.
  bool Next(std::string_view& name, std::string_view& value);
  bool failed() const { return failed_; }

 private:
  std::string_view rest_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Writes a character reference's code point in the output's encoding; false when the code
// point is not to be had there, which makes the reference malformed.
using XmlCodePointWriter = bool (*)(char32_t codePoint, std::string& out);

enum class XmlMalformed {
  kFail,  // a malformed or unknown reference fails the whole text
  kKeep,  // it stays as written
};

// Appends `text` to `out` with its references resolved: &amp; &lt; &gt; &quot; &apos;, and
// &#digits; or &#xhex; up to U+10FFFF, written by `write`. A reference is at most 13 bytes
// from "&" to ";". False when `malformed` is kFail and a reference is malformed or unknown
// (`out` then holds part of the text).
bool AppendXmlResolved(std::string_view text, XmlEncoding encoding, XmlCodePointWriter write,
                       XmlMalformed malformed, std::string& out);

}  // namespace xyx
