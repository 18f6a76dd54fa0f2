-- SPDX-FileCopyrightText: 2026 The xiyingxia authors
--
-- SPDX-License-Identifier: GPL-3.0-or-later

-- wrk script for the failover run: the searches of search.lua, but a failed reply is counted
-- (with the second it came in) instead of stopping the run.
--   KEYWORDS=file wrk -s bench/service/failover.lua http://127.0.0.1:PORT/qvodabmservice.dll/soap/IyxService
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

local threads = {}
setup = function(thread)
  thread:set("id", #threads)
  threads[#threads + 1] = thread
end

init = function()
  math.randomseed(1211 + id)
  failed = 0
  first = 0
  last = 0
end

request = function()
  return wrk.format("POST", nil, headers, head .. words[math.random(#words)] .. tail)
end

response = function(status, hdrs, body)
  if status ~= 200 then
    failed = failed + 1
    local now = os.time()
    if first == 0 then first = now end
    last = now
  end
end

done = function(summary, latency, requests)
  local failures, firstAt, lastAt = 0, 0, 0
  for _, t in ipairs(threads) do
    failures = failures + t:get("failed")
    local f = t:get("first")
    if f > 0 and (firstAt == 0 or f < firstAt) then firstAt = f end
    if t:get("last") > lastAt then lastAt = t:get("last") end
  end
  io.write(string.format(
    "wrk-failover requests=%d rps=%.1f failed_replies=%d first_failure=%d last_failure=%d connect_errors=%d read_errors=%d write_errors=%d timeouts=%d\n",
    summary.requests, summary.requests / (summary.duration / 1e6), failures, firstAt, lastAt,
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout))
end
