-- SPDX-FileCopyrightText: 2026 The xiyingxia authors
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- wrk script: each request is the client's search call for a random one-word keyword.
--   KEYWORDS=file wrk -s bench/service/search.lua http://127.0.0.1:PORT/qvodabmservice.dll/soap/IyxService
local words = {}
for line in io.lines(os.getenv("KEYWORDS")) do words[#words + 1] = line end

local head = '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope'
  .. ' xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"'
  .. ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
  .. ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
  .. ' xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/">'
  .. '<SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService"'
  .. ' SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">'
  .. '<NS1:search><SKeyWord xsi:type="xsd:string">'
local tail = '</SKeyWord><uName xsi:type="xsd:string"></uName>'
  .. '<uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>'
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

local thread_id = 0
setup = function(thread)
  thread:set("id", thread_id)
  thread_id = thread_id + 1
end

init = function()
  math.randomseed(1211 + id)
end

request = function()
  return wrk.format("POST", nil, headers, head .. words[math.random(#words)] .. tail)
end

response = function(status, hdrs, body)
  if status ~= 200 then error("status " .. status) end
end

-- One machine-readable line for the scripts that compare runs.
done = function(summary, latency, requests)
  local seconds = summary.duration / 1e6
  io.write(string.format(
    "wrk-summary requests=%d rps=%.1f mean_ms=%.2f p99_ms=%.2f max_ms=%.2f timeouts=%d connect_errors=%d read_errors=%d status_errors=%d\n",
    summary.requests, summary.requests / seconds, latency.mean / 1000,
    latency:percentile(99) / 1000, latency.max / 1000, summary.errors.timeout,
    summary.errors.connect, summary.errors.read, summary.errors.status))
end
