/*
 * Reads the search service's SOAP calls and writes its replies. ParseSearchCall runs a strict,
 * single-use CallReader over the request body to pick out SKeyWord, uName and uPass, and notes
 * whether the root declares SOAP 1.2's envelope namespace; the caller then answers in that same
 * version, with FaultStatus, SoapContentType and FaultResponse for faults, or with the head, any
 * number of AppendResultLine calls, and the tail for results. ResolveXmlText serves the reader for
 * both text and attribute values. WsdlDocument describes the one operation with a binding for each
 * SOAP version.
 */
#include "soap.h"

#include "core/text/xml_escape.h"

#include <charconv>
#include <cstdint>

namespace xyx::service {

namespace {

// Only the WSDL document uses the declaration on its own; the envelopes below repeat it.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// The SOAP 1.1 envelope up to its Body, used around faults.
constexpr std::string_view kEnvelopeOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body>";
constexpr std::string_view kEnvelopeClose = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
// Everything a SOAP 1.1 reply writes before its result lines; the lines go straight into the
// return element, so this head must always be paired with kResponseTail.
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
      default:
        continue;
    }
    // Flushes the unchanged run since the last special byte, then its reference: "a|b" appends
    // "a", then "&#124;", and the final append below adds "b". Quotes are kept as they are, since
    // fields only ever appear as element text.
    out.append(text.substr(start, i - start));
    out += replacement;
    start = i + 1;
  }
  out.append(text.substr(start));
}

// Writes one code point as UTF-8 in one to four bytes: 0xE9 gives C3 A9. Its only caller,
// ResolveXmlText, has already rejected zero, surrogate halves and anything past 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// ASCII letters, digits, ":_-." and every byte from 0x80 up, so UTF-8 names pass without being
// decoded.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// "SOAP-ENV:Body" gives "Body"; the namespace behind the prefix is never looked at.
std::string_view LocalName(std::string_view qname) {
  const std::size_t colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// A small, strict reader of the call's XML: balanced tags, quoted attributes, valid
// references. It keeps the text of the first SKeyWord, uName and uPass inside
// Envelope/Body/search.
class CallReader {
 public:
  explicit CallReader(std::string_view xml) : xml_(xml) {}

  // Alternates a run of text with one piece of markup until the input ends. Success needs every
  // element closed and a root seen, so empty input or bare whitespace fails.
  bool Read() {
    while (pos_ < xml_.size()) {
      const std::size_t lt = xml_.find('<', pos_);
      if (!Text(xml_.substr(pos_, (lt == std::string_view::npos ? xml_.size() : lt) - pos_))) {
        return false;
      }
      if (lt == std::string_view::npos) break;
      pos_ = lt;
      if (!Markup()) return false;
    }
    return stack_.empty() && sawRoot_;
  }

  // True when the root's local name is Envelope, whatever its prefix.
  bool sawEnvelope = false;
  bool soap12 = false;  // the root element is in SOAP 1.2's envelope namespace
  // Each one is set by the first matching element only: to its text, to the empty string when that
  // element is empty or self-closing, and left unset when it is absent.
  std::optional<std::string> keyword;
  std::optional<std::string> user;
  std::optional<std::string> password;

 private:
  // Outside the root only whitespace is allowed; inside it, every reference must resolve, even in
  // text that is not kept.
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

  // Comments and processing instructions are skipped at any depth, including before the root;
  // CDATA is accepted only inside the root and is copied without resolving references.
  bool Markup() {
    if (xml_.substr(pos_, 4) == "<!--") {
      const std::size_t end = xml_.find("-->", pos_ + 4);
      if (end == std::string_view::npos) return false;
      pos_ = end + 3;
      return true;
    }
    if (xml_.substr(pos_, 2) == "<?") {
      const std::size_t end = xml_.find("?>", pos_ + 2);
      if (end == std::string_view::npos) return false;
      pos_ = end + 2;
      return true;
    }
    if (xml_.substr(pos_, 9) == "<![CDATA[") {
      const std::size_t end = xml_.find("]]>", pos_ + 9);
      if (end == std::string_view::npos || stack_.empty()) return false;
      if (inField_) fieldText_.append(xml_.substr(pos_ + 9, end - pos_ - 9));
      pos_ = end + 3;
      return true;
    }
    if (xml_.substr(pos_, 2) == "<!") return false;  // no DOCTYPE: nothing to expand
    const bool closing = xml_.substr(pos_, 2) == "</";
    std::size_t i = pos_ + (closing ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < xml_.size() && IsNameChar(xml_[i])) ++i;
    const std::string_view name = xml_.substr(nameStart, i - nameStart);
    if (name.empty()) return false;
    bool selfClosing = false;
    // The first opening tag at an empty stack is the root; its attributes are the only ones that
    // can set soap12.
    const bool root = !closing && stack_.empty();
    // The root's namespace is declared on the root itself.
    const std::size_t colon = name.find(':');
    // For "soap:Envelope" this is "xmlns:soap", and for an unprefixed root it is "xmlns".
    const std::string rootDeclaration =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    // Attributes: name="value" or name='value', separated by blanks.
    for (;;) {
      while (i < xml_.size() &&
             (xml_[i] == ' ' || xml_[i] == '\t' || xml_[i] == '\r' || xml_[i] == '\n')) {
        ++i;
      }
      // A tag that runs to the end of the input is malformed.
      if (i >= xml_.size()) return false;
      if (xml_[i] == '>') {
        ++i;
        break;
      }
      if (!closing && xml_[i] == '/' && i + 1 < xml_.size() && xml_[i + 1] == '>') {
        selfClosing = true;
        i += 2;
        break;
      }
      // A closing tag may have blanks before its '>', but no attributes.
      if (closing) return false;
      const std::size_t attrStart = i;
      while (i < xml_.size() && IsNameChar(xml_[i])) ++i;
      const std::string_view attrName = xml_.substr(attrStart, i - attrStart);
      if (i == attrStart || i >= xml_.size() || xml_[i] != '=') return false;
      ++i;
      if (i >= xml_.size() || (xml_[i] != '"' && xml_[i] != '\'')) return false;
      const char quote = xml_[i++];
      const std::size_t end = xml_.find(quote, i);
      if (end == std::string_view::npos) return false;
      const std::string_view value = xml_.substr(i, end - i);
      // As in XML, a raw '<' is not allowed in an attribute value.
      if (value.find('<') != std::string_view::npos) return false;
      const auto resolved = ResolveXmlText(value);
      if (!resolved) return false;
      // If the declaration appears more than once, the last one decides.
      if (root && attrName == rootDeclaration) {
        soap12 = *resolved == kSoap12EnvelopeNamespace;
      }
      i = end + 1;
    }
    pos_ = i;
    if (closing) {
      // The closing name must match the open one exactly, prefix included. Closing the parameter
      // element, at the depth recorded when it opened, stores the text gathered in it.
      if (stack_.empty() || stack_.back() != name) return false;
      if (inField_ && stack_.size() == fieldDepth_) {
        if (!*inField_) *inField_ = std::move(fieldText_);
        inField_ = nullptr;
        fieldText_.clear();
      }
      stack_.pop_back();
      return true;
    }
    // A second element at the top level fails the read.
    if (stack_.empty()) {
      if (sawRoot_) return false;  // one root element only
      sawRoot_ = true;
      sawEnvelope = LocalName(name) == "Envelope";
    }
    std::optional<std::string>* field = nullptr;
    // Only direct children of Envelope/Body/search count, that is, elements opened while the stack
    // holds exactly those three; the same names anywhere else are ignored.
    if (stack_.size() == 3 && LocalName(stack_[0]) == "Envelope" &&
        LocalName(stack_[1]) == "Body" && LocalName(stack_[2]) == "search") {
      const std::string_view local = LocalName(name);
      field = local == "SKeyWord" ? &keyword
              : local == "uName"  ? &user
              : local == "uPass"  ? &password
                                  : nullptr;
    }
    // A self-closing element is never pushed, so <uPass/> sets the empty string and leaves the
    // stack as it was.
    if (selfClosing) {
      if (field && !*field) *field = std::string();
      return true;
    }
    stack_.push_back(name);
    // A child element inside a parameter fails the whole read.
    if (inField_) return false;  // the parameters are plain strings
    // A later duplicate of a parameter is still checked for well-formedness, but its text is
    // dropped.
    if (field && !*field) {
      inField_ = field;
      fieldDepth_ = stack_.size();
      fieldText_.clear();
    }
    return true;
  }

  std::string_view xml_;
  std::size_t pos_ = 0;
  std::vector<std::string_view> stack_;
  bool sawRoot_ = false;
  std::optional<std::string>* inField_ = nullptr;  // the parameter being read
  // The stack size just after the parameter's opening tag was pushed; its closing tag is the one
  // seen at that size.
  std::size_t fieldDepth_ = 0;
  std::string fieldText_;
};

}  // namespace

// Resolves the five named entities and decimal or "&#x" hex character references; any other use of
// '&' gives nullopt. The reference may hold at most 11 bytes before its ';', and "&#X41;" fails,
// since only a lowercase x marks hex. "&#65;" gives "A".
std::optional<std::string> ResolveXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      continue;
    }
    const std::size_t semi = text.find(';', i + 1);
    if (semi == std::string_view::npos || semi - i > 12) return std::nullopt;
    const std::string_view ref = text.substr(i + 1, semi - i - 1);
    if (ref == "amp") {
      out.push_back('&');
    } else if (ref == "lt") {
      out.push_back('<');
    } else if (ref == "gt") {
      out.push_back('>');
    } else if (ref == "quot") {
      out.push_back('"');
    } else if (ref == "apos") {
      out.push_back('\'');
    } else if (ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) return std::nullopt;
      std::uint32_t cp = 0;
      for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
          d = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
          d = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
          d = c - 'A' + 10;
        } else {
          return std::nullopt;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        // The check at every digit keeps the value from overflowing, so a long run of digits fails
        // as soon as it passes 0x10FFFF.
        if (cp > 0x10FFFF) return std::nullopt;
      }
      // Zero and surrogate halves are not characters and are rejected.
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
      AppendUtf8(out, cp);
    } else {
      return std::nullopt;
    }
    i = semi;
  }
  return out;
}

// Strips a UTF-8 byte order mark, then reads the body; every fault found here is the client's.
SearchCall ParseSearchCall(std::string_view body) {
  SearchCall call;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    body.remove_prefix(kByteOrderMark.size());
  }
  if (body.find('<') == std::string_view::npos) {
    call.fault = SoapFault{true, "no SOAP envelope in the request"};
    return call;
  }
  CallReader reader(body);
  const bool read = reader.Read();
  // The version is taken even when the read fails, so a fault about a broken request still goes
  // out in the envelope its root declared, as far as the reader got.
  call.version = reader.soap12 ? SoapVersion::k12 : SoapVersion::k11;
  if (!read) {
    call.fault = SoapFault{true, "the request is not well-formed XML"};
  } else if (!reader.sawEnvelope) {
    call.fault = SoapFault{true, "no SOAP envelope in the request"};
  } else if (!reader.keyword) {
    call.fault = SoapFault{true, "the search call has no SKeyWord"};
  } else {
    // A missing uName or uPass leaves the call's default in place; only SKeyWord is required.
    call.keyword = std::move(reader.keyword);
    if (reader.user) call.user = std::move(*reader.user);
    if (reader.password) call.password = std::move(*reader.password);
  }
  return call;
}

// 400 only for client faults in SOAP 1.2; server faults and every SOAP 1.1 fault get 500, as the
// WSDL's documentation says.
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

// Writes size|hash|actor|extra|name and LF, with extra before name. Size 1024, hash "ab", actor
// "x", empty extra and name "a|b" give "1024|ab|x||a&#124;b\n". The 24-byte buffer holds any long
// long, which takes at most 20 characters with its sign.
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

// The reason is XML-escaped before it goes in. SOAP 1.2 reports Sender or Receiver inside
// Code/Value, and SOAP 1.1 reports Client or Server as faultcode.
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

// Accepts a bracketed address of hex digits, ':' and '.' with at least two bytes inside ("[::]"
// passes, "[:]" does not), or a name of up to 253 letters, digits, '-', '.' and '_'. Either may
// end in ":port", which must have one to five digits and a value up to 65535: "h:8080" passes,
// while "h:" and "[::1]:70000" fail.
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
  const std::string p(prefix);
  out += "  <binding name=\"" + std::string(name) + "\" type=\"tns:IyxService\">\n";
  out +=
      "    <" + p + ":binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n";
  out += "    <operation name=\"search\">\n";
  out += "      <" + p +
         ":operation soapAction=\"urn:yxServiceIntf-IyxService#search\" style=\"rpc\"/>\n";
  // The input and output bodies differ only in their element name.
  for (const char* way : {"input", "output"}) {
    out += "      <" + std::string(way) + "><" + p +
           ":body use=\"literal\" namespace=\"urn:yxServiceIntf-IyxService\"/></" + way + ">\n";
  }
  out += "    </operation>\n  </binding>\n";
}

// The address is escaped once and given to both ports, so the two bindings always point at the
// same place.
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
