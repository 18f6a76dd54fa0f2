// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/soap/soap.h"

#include "core/text/encoding.h"
#include "core/text/xml_escape.h"
#include "core/text/xml_reader.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace xyx::service {

namespace {

// Only the XML declaration, used by the WSDL document; each envelope constant repeats it in its
// own text.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kEnvelopeOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body>";
constexpr std::string_view kEnvelopeClose = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
// Everything in a SOAP 1.1 reply before the result string, ending with the open return element.
// The rows follow directly, then kResponseTail.
constexpr std::string_view kResponseHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body>"
    "<NS1:searchResponse xmlns:NS1=\"urn:yxServiceIntf-IyxService\" "
    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<return xsi:type=\"xsd:string\">";
constexpr std::string_view kResponseTail =
    "</return></NS1:searchResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

// The same in SOAP 1.2's envelope.
constexpr std::string_view kEnvelope12Open =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<env:Body>";
constexpr std::string_view kEnvelope12Close = "</env:Body></env:Envelope>";
// Unlike the 1.1 head, it declares no SOAP-ENC namespace and sets no encodingStyle.
constexpr std::string_view kResponse12Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    "<env:Body>"
    "<NS1:searchResponse xmlns:NS1=\"urn:yxServiceIntf-IyxService\">"
    "<return xsi:type=\"xsd:string\">";
constexpr std::string_view kResponse12Tail =
    "</return></NS1:searchResponse></env:Body></env:Envelope>";

// XML-escapes a field into `out`; "|" and line ends become character references so that a
// field can never split a line or a record. One pass appending in place: a long reply escapes
// four fields of every row.
void AppendField(std::string& out, std::string_view text) {
  // `start` marks the first byte not yet copied. Each special byte flushes the plain run before it
  // and then appends its replacement. For "a|b", the '|' at index 1 appends "a" and then "&#124;",
  // `start` becomes 2, and the final append copies "b".
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view replacement;
    switch (text[i]) {
      case '&':
        replacement = "&amp;";
        break;
      case '<':
        replacement = "&lt;";
        break;
      case '>':
        replacement = "&gt;";
        break;
      case '|':
        replacement = "&#124;";
        break;
      case '\n':
        replacement = "&#10;";
        break;
      case '\r':
        replacement = "&#13;";
        break;
      // Every other byte, UTF-8 continuation bytes included, stays in the pending run; `continue`
      // moves to the next byte of the for loop.
      default:
        continue;
    }
    out.append(text.substr(start, i - start));
    out += replacement;
    start = i + 1;
  }
  out.append(text.substr(start));
}

// A character reference's code point in UTF-8; U+0000 and surrogates are no characters.
bool AppendUtf8CodePoint(char32_t cp, std::string& out) {
  // Refuses U+0000 and the surrogate range D800 to DFFF; any other code point is appended as
  // UTF-8.
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  AppendUtf8(out, cp);
  return true;
}

// A small, strict reader of the call's XML: balanced tags, quoted attributes, valid
// references. It keeps the text of the first SKeyWord, uName and uPass inside
// Envelope/Body/search.
class CallReader {
 public:
  explicit CallReader(std::string_view xml) : tokens_(xml, XmlEncoding::kUtf8) {}

  // Pulls tokens until the end or the first fault. It returns true only when input ends with every
  // element closed and one root seen. The public fields are filled as tokens arrive, so soap12 and
  // sawEnvelope keep what was read before a failure.
  bool Read() {
    using enum XmlToken::Kind;
    for (;;) {
      const XmlToken token = tokens_.Next();
      switch (token.kind) {
        case kEnd:
          // An empty body, or one with only comments, ends with sawRoot_ false and fails.
          return stack_.empty() && sawRoot_;
        case kError:
        // A DOCTYPE is refused outright.
        case kDeclaration:  // no DOCTYPE: nothing to expand
          return false;
        case kComment:
        case kInstruction:
          break;
        case kText:
          if (!Text(token.text)) return false;
          break;
        case kCdata:
          // CDATA outside the root is refused. Inside the root it adds to a parameter only while
          // one is open.
          if (stack_.empty()) return false;
          if (inField_) fieldText_.append(token.text);
          break;
        case kStartTag:
          if (!StartTag(token)) return false;
          break;
        case kEndTag:
          if (!EndTag(token)) return false;
          break;
      }
    }
  }

  bool sawEnvelope = false;
  // Decided only by the root's own declaration of its prefix; if that attribute appears more than
  // once, the last one wins.
  bool soap12 = false;  // the root element is in SOAP 1.2's envelope namespace
  // Each is set once, by the first matching element. A later duplicate is still read, but its text
  // is dropped.
  std::optional<std::string> keyword;
  std::optional<std::string> user;
  std::optional<std::string> password;

 private:
  // Outside the root only spaces, tabs and line ends may appear. Inside it every text run must
  // resolve, even outside a parameter, so a bad reference anywhere fails the call.
  bool Text(std::string_view text) {
    if (stack_.empty()) {
      for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
      }
      return true;
    }
    const auto resolved = ResolveXmlText(text);
    if (!resolved) return false;
    if (inField_) fieldText_ += *resolved;
    return true;
  }

  // rootDeclaration is the attribute that would declare this tag's prefix: xmlns:SOAP-ENV for
  // SOAP-ENV:Envelope, or xmlns for an unprefixed name. Its value counts only on the root, yet
  // every attribute value on every tag must resolve.
  bool StartTag(const XmlToken& tag) {
    const std::string_view name = tag.text;
    if (!IsXmlName(name)) return false;
    const bool root = stack_.empty();
    // The root's namespace is declared on the root itself.
    const std::size_t colon = name.find(':');
    const std::string rootDeclaration =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    XmlAttributeReader attributes(tag.rest);
    std::string_view attrName, value;
    while (attributes.Next(attrName, value)) {
      const auto resolved = ResolveXmlText(value);
      if (!resolved) return false;
      if (root && attrName == rootDeclaration) {
        soap12 = *resolved == kSoap12EnvelopeNamespace;
      }
    }
    if (attributes.failed()) return false;
    if (stack_.empty()) {
      // A second top-level element fails, because sawRoot_ is already set.
      if (sawRoot_) return false;  // one root element only
      sawRoot_ = true;
      sawEnvelope = XmlLocalName(name) == "Envelope";
    }
    std::optional<std::string>* field = nullptr;
    // A parameter is recognised only as a direct child of Envelope/Body/search, that is, at depth
    // four. Each level is matched by local name, so any prefix is accepted.
    if (stack_.size() == 3 && XmlLocalName(stack_[0]) == "Envelope" &&
        XmlLocalName(stack_[1]) == "Body" && XmlLocalName(stack_[2]) == "search") {
      const std::string_view local = XmlLocalName(name);
      field = local == "SKeyWord" ? &keyword
              : local == "uName"  ? &user
              : local == "uPass"  ? &password
                                  : nullptr;
    }
    // A self-closing parameter such as <SKeyWord/> gives the empty string, unless that parameter
    // is already set.
    if (tag.selfClosing) {
      if (field && !*field) *field = std::string();
      return true;
    }
    stack_.push_back(name);
    // Any child element inside an open parameter fails the call.
    if (inField_) return false;  // the parameters are plain strings
    // A repeat of a parameter that is already set opens no field, so its text is never gathered.
    if (field && !*field) {
      inField_ = field;
      fieldDepth_ = stack_.size();
      fieldText_.clear();
    }
    return true;
  }

  bool EndTag(const XmlToken& tag) {
    // Only blanks between the name and ">".
    if (tag.selfClosing || !IsXmlName(tag.text)) return false;
    for (const char c : tag.rest) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    if (stack_.empty() || stack_.back() != tag.text) return false;
    // Closing the element that opened the field stores the text gathered for it and ends the
    // field.
    if (inField_ && stack_.size() == fieldDepth_) {
      if (!*inField_) *inField_ = std::move(fieldText_);
      inField_ = nullptr;
      fieldText_.clear();
    }
    stack_.pop_back();
    return true;
  }

  XmlTokenizer tokens_;
  // The names of the open elements, innermost last; Read requires this to be empty at the end.
  std::vector<std::string_view> stack_;
  bool sawRoot_ = false;
  std::optional<std::string>* inField_ = nullptr;  // the parameter being read
  std::size_t fieldDepth_ = 0;
  std::string fieldText_;
};

}  // namespace

// When AppendXmlResolved reports failure, the partial output is dropped and nullopt is returned.
std::optional<std::string> ResolveXmlText(std::string_view text) {
  std::string out;
  if (!AppendXmlResolved(text, XmlEncoding::kUtf8, AppendUtf8CodePoint, XmlMalformed::kFail, out)) {
    return std::nullopt;
  }
  return out;
}

// A body with no '<' at all gets the missing-envelope fault before any XML is read. Otherwise the
// version comes from the reader even when reading failed, so a fault goes out in the client's
// envelope. The checks run in order: malformed XML, a root not named Envelope, no SKeyWord. User
// and password are copied only when all three checks pass.
SearchCall ParseSearchCall(std::string_view body) {
  SearchCall call;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The byte-order mark is dropped before the tokenizer sees the body.
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    body.remove_prefix(kByteOrderMark.size());
  }
  if (body.find('<') == std::string_view::npos) {
    call.fault = SoapFault{true, "no SOAP envelope in the request"};
    return call;
  }
  CallReader reader(body);
  const bool read = reader.Read();
  call.version = reader.soap12 ? SoapVersion::k12 : SoapVersion::k11;
  if (!read) {
    call.fault = SoapFault{true, "the request is not well-formed XML"};
  } else if (!reader.sawEnvelope) {
    call.fault = SoapFault{true, "no SOAP envelope in the request"};
  } else if (!reader.keyword) {
    call.fault = SoapFault{true, "the search call has no SKeyWord"};
  } else {
    call.keyword = std::move(reader.keyword);
    if (reader.user) call.user = std::move(*reader.user);
    if (reader.password) call.password = std::move(*reader.password);
  }
  return call;
}

// Only a client fault in SOAP 1.2 gets 400. Every 1.1 fault, and every service fault in either
// version, gets 500.
int FaultStatus(const SoapFault& fault, SoapVersion version) {
  return version == SoapVersion::k12 && fault.byClient ? 400 : 500;
}

std::string_view SoapContentType(SoapVersion version) {
  return version == SoapVersion::k12 ? "application/soap+xml; charset=utf-8"
                                     : "text/xml; charset=utf-8";
}

std::string_view SearchResponseHead(SoapVersion version) {
  return version == SoapVersion::k12 ? kResponse12Head : kResponseHead;
}
std::string_view SearchResponseTail(SoapVersion version) {
  return version == SoapVersion::k12 ? kResponse12Tail : kResponseTail;
}

// 24 bytes hold any long long in decimal (at most 20 characters with the sign), so to_chars cannot
// run out of room. The line is size|hash|actor|extra|name and a newline; for size 1024, hash "ab"
// and three empty fields it is "1024|ab|||" and LF.
void AppendResultLine(std::string& out, long long size, std::string_view hash,
                      std::string_view actor, std::string_view extra, std::string_view name) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
  out.append(digits, end);
  out += '|';
  AppendField(out, hash);
  out += '|';
  AppendField(out, actor);
  out += '|';
  AppendField(out, extra);
  out += '|';
  AppendField(out, name);
  out += '\n';
}

// The reason is escaped once and placed in env:Text under SOAP 1.2 or in faultstring under 1.1.
// byClient picks Sender or Client for the caller's fault, and Receiver or Server for the service's
// own.
std::string FaultResponse(const SoapFault& fault, SoapVersion version) {
  const std::string reason = XmlEscapeUtf8(fault.reason, true);
  if (version == SoapVersion::k12) {
    std::string out(kEnvelope12Open);
    out += "<env:Fault><env:Code><env:Value>";
    out += fault.byClient ? "env:Sender" : "env:Receiver";
    out += "</env:Value></env:Code><env:Reason><env:Text xml:lang=\"en\">" + reason +
           "</env:Text></env:Reason></env:Fault>";
    out += kEnvelope12Close;
    return out;
  }
  std::string out(kEnvelopeOpen);
  out += "<SOAP-ENV:Fault><faultcode>";
  out += fault.byClient ? "SOAP-ENV:Client" : "SOAP-ENV:Server";
  out += "</faultcode><faultstring>" + reason + "</faultstring></SOAP-ENV:Fault>";
  out += kEnvelopeClose;
  return out;
}

// In the bracketed form, the part between the brackets must be at least two characters of hex
// digits, ':' and '.', followed by nothing or by ':' and a port. Otherwise the name runs up to the
// first colon and has 1 to 253 letters, digits, '-', '.' or '_'. So "[::1]:8080" passes, "[]"
// fails because close is 1, and "host:" fails for its empty port.
bool IsValidHost(std::string_view host) {
  std::string_view port;
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos || close < 3) return false;
    for (char c : host.substr(1, close - 1)) {
      const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return false;
    }
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
    port = rest.empty() ? rest : rest.substr(1);
    if (!rest.empty() && port.empty()) return false;
  } else {
    // Everything after the first colon is the port, so "a:b:c" fails in the digit loop below.
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
      const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!alnum && c != '-' && c != '.' && c != '_') return false;
    }
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      if (port.empty()) return false;
    }
  }
  if (port.empty()) return true;
  // At most five digits, so `value` cannot overflow before the 65535 test: "65536" fails, while
  // "00080" passes.
  if (port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 65535;
}

// One binding of the search operation, in SOAP 1.1 (prefix "soap") or SOAP 1.2 ("soap12").
void AppendWsdlBinding(std::string& out, std::string_view name, std::string_view prefix) {
  // Writes an rpc-style binding with literal input and output bodies under the given prefix;
  // WsdlDocument declares both prefixes on its definitions element.
  const std::string p(prefix);
  out += "  <binding name=\"" + std::string(name) + "\" type=\"tns:IyxService\">\n";
  out +=
      "    <" + p + ":binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n";
  out += "    <operation name=\"search\">\n";
  out += "      <" + p +
         ":operation soapAction=\"urn:yxServiceIntf-IyxService#search\" style=\"rpc\"/>\n";
  for (const char* way : {"input", "output"}) {
    out += "      <" + std::string(way) + "><" + p +
           ":body use=\"literal\" namespace=\"urn:yxServiceIntf-IyxService\"/></" + way + ">\n";
  }
  out += "    </operation>\n  </binding>\n";
}

// Writes the declaration, then definitions with the documentation, both messages and the portType,
// then the two bindings, and last a service with one port per binding. The address is escaped once
// and both ports use it.
std::string WsdlDocument(std::string_view address) {
  std::string out(kDeclaration);
  out +=
      "<definitions name=\"IyxServiceService\" targetNamespace=\"urn:yxServiceIntf-IyxService\"\n"
      "    xmlns=\"http://schemas.xmlsoap.org/wsdl/\"\n"
      "    xmlns:tns=\"urn:yxServiceIntf-IyxService\"\n"
      "    xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"\n"
      "    xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\"\n"
      "    xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
      "  <documentation>search(SKeyWord, uName, uPass) returns the resources whose name or actor "
      "holds SKeyWord. uName and uPass are checked when the service runs with accounts (else "
      "ignored); a mismatch is the fault \"authentication failed\". The result string holds one "
      "resource per "
      "line, each line ending in LF: size|hash|actor|extra|name, five fields separated by "
      "\"|\", the size in bytes. A \"|\" inside a field is written in the reply as the character "
      "reference &amp;#124; and a line break as &amp;#10; or &amp;#13;, so a caller splits each "
      "line at \"|\" before it resolves the references in each field. A toolkit that resolves "
      "them while it reads the reply gives a string in which such a \"|\" looks like a "
      "separator: to tell them apart, read the raw text of the return element. The service "
      "keeps names as they were imported, \"|\" included. Faults are SOAP faults with HTTP "
      "status 500; a SOAP 1.2 call is answered in SOAP 1.2, and its own faults (env:Sender) "
      "with 400 as SOAP 1.2 has it.</documentation>\n"
      "  <message name=\"searchRequest\">\n"
      "    <part name=\"SKeyWord\" type=\"xsd:string\"/>\n"
      "    <part name=\"uName\" type=\"xsd:string\"/>\n"
      "    <part name=\"uPass\" type=\"xsd:string\"/>\n"
      "  </message>\n"
      "  <message name=\"searchResponse\">\n"
      "    <part name=\"return\" type=\"xsd:string\"/>\n"
      "  </message>\n"
      "  <portType name=\"IyxService\">\n"
      "    <operation name=\"search\">\n"
      "      <input message=\"tns:searchRequest\"/>\n"
      "      <output message=\"tns:searchResponse\"/>\n"
      "    </operation>\n"
      "  </portType>\n";
  AppendWsdlBinding(out, "IyxServiceBinding", "soap");
  AppendWsdlBinding(out, "IyxServiceSoap12Binding", "soap12");
  const std::string location = XmlEscapeUtf8(address, true);
  // The SOAP 1.1 port first: toolkits take the first port unless told otherwise.
  out += "  <service name=\"IyxServiceService\">\n";
  out += "    <port name=\"IyxServicePort\" binding=\"tns:IyxServiceBinding\">\n";
  out += "      <soap:address location=\"" + location + "\"/>\n    </port>\n";
  out += "    <port name=\"IyxServiceSoap12Port\" binding=\"tns:IyxServiceSoap12Binding\">\n";
  out += "      <soap12:address location=\"" + location + "\"/>\n    </port>\n";
  out += "  </service>\n</definitions>\n";
  return out;
}

}  // namespace xyx::service
