#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What users of standard SOAP toolkits see of the reference service, with Debian's zeep:
the published WSDL, the same result the program's own client gets, SOAP 1.2 calls answered in
SOAP 1.2, and faults with the statuses SOAP gives them.
    soap_toolkits_test.py SERVICE CLI"""

import html
import os
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from service_process import ListeningProcess, quiet_environment  # noqa: E402

import zeep  # noqa: E402

SERVICE, CLI = sys.argv[1], sys.argv[2]
PATH = "/qvodabmservice.dll/soap/IyxService"
SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
# Names with "|", "&" and "<", in Chinese and English.
CATALOGUE = ("1024\tAAAA\t卓别林 Chaplin\tThe Kid | 寻子遇仙记 & <friends>\t0\n"
             "2048\tBBBB\tA&B\tTom & Jerry 猫和老鼠\t1\n"
             "4096\tCCCC\t基顿\t将军 The General\t2\n")


class SoapToolkits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"):
            os.environ.pop(name, None)
        cls.dir = tempfile.TemporaryDirectory()
        tsv = os.path.join(cls.dir.name, "catalogue.tsv")
        with open(tsv, "w", encoding="utf-8") as f:
            f.write(CATALOGUE)
        cls.service = ListeningProcess([SERVICE, "--port", "0", "--import", tsv],
                                       env=quiet_environment())
        cls.url = "http://%s%s" % (cls.service.host, PATH)
        cls.client = zeep.Client(cls.url + "?wsdl")

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        cls.dir.cleanup()

    def cli_rows(self, keyword):
        out = subprocess.run([CLI, "search", keyword, "--tsv", "--service", self.service.host],
                             capture_output=True, check=True, env=quiet_environment()).stdout
        return [line.split("\t") for line in out.decode("utf-8").splitlines()]

    def post(self, body, content_type):
        request = urllib.request.Request(self.url, data=body.encode("utf-8"),
                                         headers={"Content-Type": content_type})
        try:
            with urllib.request.urlopen(request, timeout=30) as reply:
                return reply.status, reply.headers["Content-Type"], reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers["Content-Type"], error.read()

    def test_wsdl_describes_the_search(self):
        operation = self.client.service._binding._operations["search"]
        self.assertEqual(operation.style, "rpc")
        self.assertEqual([name for name, _ in operation.input.body.type.elements],
                         ["SKeyWord", "uName", "uPass"])
        self.assertEqual([name for name, _ in operation.output.body.type.elements], ["return"])
        self.assertEqual(self.client.service._binding_options["address"], self.url)
        # Any letter case of "wsdl".
        with urllib.request.urlopen(self.url + "?WSDL", timeout=30) as reply:
            self.assertIn(b'<part name="return" type="xsd:string"/>', reply.read())

    def test_zeep_gets_the_result_the_client_gets(self):
        for keyword, rows in (("卓别林", 1), ("&", 2)):
            with self.subTest(keyword=keyword):
                result = self.client.service.search(keyword, "", "")
                with self.client.settings(raw_response=True):
                    raw = self.client.service.search(keyword, "", "").content.decode("utf-8")
                # The element's text as written: zeep gives it with the references resolved.
                written = re.search(r'<return xsi:type="xsd:string">(.*?)</return>', raw,
                                    re.S).group(1)
                self.assertEqual(result, html.unescape(written))
                # Split first, then resolve each field: the rows the client lists.
                fields = [[html.unescape(f) for f in line.split("|")]
                          for line in written.splitlines()]
                cli = self.cli_rows(keyword)
                self.assertEqual(len(cli), rows)
                self.assertEqual(
                    [[f[4], f[2], "qvod://%s|%s|%s|" % (f[0], f[1], f[4])] for f in fields],
                    [[r[0], r[2], r[3]] for r in cli])
                # Where no name holds "|", zeep's own string splits into the same rows.
                for line, row in zip(result.splitlines(), fields):
                    if "|" not in row[4]:
                        self.assertEqual(line.split("|"), row)
        self.assertIn("The Kid | 寻子遇仙记 & <friends>", [r[0] for r in self.cli_rows("&")])

    def test_soap12_calls_get_soap12_replies(self):
        port12 = self.client.bind("IyxServiceService", "IyxServiceSoap12Port")
        self.assertEqual(port12.search("基顿", "", ""), "4096|CCCC|基顿|2|将军 The General\n")
        call = ('<?xml version="1.0"?><e:Envelope xmlns:e="%s"><e:Body>'
                '<m:search xmlns:m="urn:yxServiceIntf-IyxService"><SKeyWord>基顿</SKeyWord>'
                '<uName/><uPass/></m:search></e:Body></e:Envelope>' % SOAP12)
        status, content_type, body = self.post(call, "application/soap+xml; charset=utf-8")
        self.assertEqual((status, content_type), (200, "application/soap+xml; charset=utf-8"))
        envelope = ET.fromstring(body)
        self.assertEqual(envelope.tag, "{%s}Envelope" % SOAP12)
        self.assertEqual(envelope.find(".//return").text, "4096|CCCC|基顿|2|将军 The General\n")
        # A call that cannot be read: SOAP 1.2's fault, the sender's, with 400.
        status, content_type, body = self.post(call[:100], "application/soap+xml")
        self.assertEqual((status, content_type), (400, "application/soap+xml; charset=utf-8"))
        fault = ET.fromstring(body).find("{%s}Body/{%s}Fault" % (SOAP12, SOAP12))
        self.assertEqual(fault.find("{0}Code/{0}Value".format("{%s}" % SOAP12)).text,
                         "env:Sender")
        text = fault.find("{0}Reason/{0}Text".format("{%s}" % SOAP12))
        self.assertEqual(text.get("{http://www.w3.org/XML/1998/namespace}lang"), "en")
        self.assertTrue(text.text)

    def test_bad_requests_get_500_faults(self):
        for body in ("not xml at all", "<Envelope><Body>",
                     '<e:Envelope xmlns:e="%s"><e:Body/></e:Envelope>' % SOAP11):
            with self.subTest(body=body):
                status, content_type, reply = self.post(body, "text/xml; charset=utf-8")
                self.assertEqual((status, content_type), (500, "text/xml; charset=utf-8"))
                fault = ET.fromstring(reply).find("{0}Body/{0}Fault".format("{%s}" % SOAP11))
                self.assertEqual(fault.find("faultcode").text, "SOAP-ENV:Client")
                self.assertTrue(fault.find("faultstring").text)
        # zeep reads such a reply as a fault.
        with self.assertRaises(zeep.exceptions.Fault):
            self.client.service._binding.process_reply(
                self.client, self.client.service._binding._operations["search"],
                type("Reply", (), {"status_code": 500, "content": reply, "encoding": "utf-8",
                                   "headers": {"Content-Type": content_type}})())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
