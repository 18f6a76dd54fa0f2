#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""xiyingxia-cli against a search service built with Debian's spyne in its default setup
(document/literal wrapped over SOAP 1.1), its result element renamed "return": the client
reads the toolkit's <tns:return> and lists the rows.
    spyne_cli_test.py CLI"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from service_process import ListeningProcess, quiet_environment  # noqa: E402

CLI = sys.argv[1]
SERVER = r'''
import sys
from wsgiref.simple_server import WSGIRequestHandler, make_server
from spyne import Application, ServiceBase, Unicode, rpc
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication


class IyxService(ServiceBase):
    @rpc(Unicode, Unicode, Unicode, _returns=Unicode, _out_variable_name="return")
    def search(ctx, SKeyWord, uName, uPass):
        if SKeyWord == "nothing":
            return ""
        # The keyword comes back in the names, so the test sees that it arrived whole.
        return ("734003200|AAAA|马克斯 Max|0|%s 诺斯费拉图 Nosferatu\n"
                "4700000000|BBBB|Tom & Jerry <2>|1|%s & more\n"
                "a line that is no row\n" % (SKeyWord, SKeyWord))


class Quiet(WSGIRequestHandler):
    def log_message(self, *args):
        pass


app = Application([IyxService], tns="urn:yxServiceIntf-IyxService",
                  in_protocol=Soap11(), out_protocol=Soap11())
server = make_server("127.0.0.1", 0, WsgiApplication(app), handler_class=Quiet)
print("listening on 127.0.0.1:%d" % server.server_port, flush=True)
server.serve_forever()
'''


class SpyneService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.service = ListeningProcess([sys.executable, "-c", SERVER], env=quiet_environment())

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()

    def cli(self, *args):
        return subprocess.run([CLI, "search", *args, "--service", self.service.host],
                              capture_output=True, env=quiet_environment())

    def test_the_client_lists_the_toolkits_rows(self):
        run = self.cli("默片", "--tsv")
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(run.stdout.decode("utf-8").splitlines(), [
            "默片 诺斯费拉图 Nosferatu\t700 MB\t马克斯 Max\t"
            "qvod://734003200|AAAA|默片 诺斯费拉图 Nosferatu|",
            "默片 & more\t4.38 GB\tTom & Jerry <2>\tqvod://4700000000|BBBB|默片 & more|",
        ])
        table = self.cli("默片")
        self.assertEqual(table.returncode, 0, table.stderr.decode())
        self.assertEqual(table.stdout.decode("utf-8").splitlines()[-1], "已找到 2 条快播资源")

    def test_an_empty_result_is_a_search_that_found_nothing(self):
        run = self.cli("nothing")
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(run.stdout.decode("utf-8").splitlines(), ["资源  大小  演员",
                                                                   "已找到 0 条快播资源"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
