#!/usr/bin/python3
"""The statistics service as the authority runs it, for the upload tests.

A SOAP 1.1 service written with spyne on 127.0.0.1: namespace "urn:server",
port type "BasicPortType", service "serverService", port "BasicPort", every
operation under the action "urn:BasicAction". It publishes its WSDL at
"/?wsdl" and answers "test" and "submit_company_setting".

    soap_peer.py --dir DIR [--tls CERT KEY]

It listens on a free port and prints "PORT <n>" on its first line. What it does
is steered by DIR/control.json, read afresh for every request:
    {"test": "test success",      the answer of "test"
     "submit": "0",               the answer of "submit_company_setting"
     "wsdl": "ok" | "rpc" | "garbage" | "missing",   ("rpc": the same
                                  service described in rpc style, encoded)
     "delay": 0,                  seconds to wait before answering a call
     "fault": "..."}              answer "submit_company_setting" with a SOAP
                                  fault of this text instead ("{password}" in it
                                  stands for the password received)
Every call received is appended to DIR/received.jsonl as one JSON object:
{"operation", "action" (the SOAPAction header), "content_type", "params"},
and its envelope as sent to DIR/envelopes.txt, one per line.
"""
import argparse
import io
import json
import logging
import os
import socketserver
import ssl
import sys
import threading
import time
import wsgiref.simple_server

from lxml import etree
from spyne import Application, ComplexModel, ServiceBase, rpc
from spyne.interface.wsdl import Wsdl11
from spyne.model.fault import Fault
from spyne.model.primitive import AnyXml, Unicode
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication

TNS = "urn:server"
ACTION = "urn:BasicAction"
WSDL_NS = "http://schemas.xmlsoap.org/wsdl/"
SOAP_BINDING_NS = "http://schemas.xmlsoap.org/wsdl/soap/"

state_dir = None
record_lock = threading.Lock()


def control():
    try:
        with open(os.path.join(state_dir, "control.json"), encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


def record(operation, ctx, params):
    env = ctx.transport.req_env
    entry = {
        "operation": operation,
        "action": env.get("HTTP_SOAPACTION", ""),
        "content_type": env.get("CONTENT_TYPE", ""),
        "params": params,
    }
    with record_lock, open(os.path.join(state_dir, "received.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


class Basic(ComplexModel):
    __namespace__ = TNS
    __type_name__ = "Basic"
    db_host = AnyXml
    db_name = AnyXml
    db_username = AnyXml
    db_pwd = AnyXml


class BasicService(ServiceBase):
    __service_name__ = "serverService"
    # The operations in their declared order; only "test" and
    # "submit_company_setting" are called by the program.
    @rpc(AnyXml, AnyXml, AnyXml, AnyXml, _returns=Basic)
    def dbconn(ctx, db_host, db_name, db_username, db_pwd):
        record("dbconn", ctx, {})
        return Basic()

    @rpc(Unicode, Unicode, Unicode, Unicode, _returns=Unicode)
    def submit_company_setting(ctx, username, password, company_unique_no, para_arr):
        record("submit_company_setting", ctx, {
            "username": username, "password": password,
            "company_unique_no": company_unique_no, "para_arr": para_arr})
        c = control()
        if "fault" in c:
            raise Fault(faultcode="Server", faultstring=c["fault"].replace("{password}", password or ""))
        return str(c.get("submit", "0"))

    @rpc(Unicode, Unicode, Unicode, AnyXml, _returns=Unicode)
    def submit_comsetting_bycity(ctx, username, password, city_unique_no, para_arr):
        record("submit_comsetting_bycity", ctx, {})
        return "3"

    @rpc(Unicode, _returns=Unicode)
    def test(ctx, teststr):
        record("test", ctx, {"teststr": teststr})
        return str(control().get("test", "test success"))


def published_wsdl(app, url, rpc=False):
    """spyne's WSDL with the names and the action the authority publishes."""
    wsdl = Wsdl11(app.interface)
    wsdl.build_interface_document(url)
    root = etree.fromstring(wsdl.get_interface_document())
    w = "{%s}" % WSDL_NS
    for pt in root.iter(w + "portType"):
        pt.set("name", "BasicPortType")
    for b in root.iter(w + "binding"):
        b.set("name", "BasicBinding")
        b.set("type", "tns:BasicPortType")
    for port in root.iter(w + "port"):
        port.set("name", "BasicPort")
        port.set("binding", "tns:BasicBinding")
    for op in root.iter("{%s}operation" % SOAP_BINDING_NS):
        op.set("soapAction", ACTION)
        if rpc:
            op.set("style", "rpc")
    if rpc:
        for b in root.iter("{%s}binding" % SOAP_BINDING_NS):
            b.set("style", "rpc")
        for body in root.iter("{%s}body" % SOAP_BINDING_NS):
            body.set("use", "encoded")
            body.set("namespace", TNS)
            body.set("encodingStyle", "http://schemas.xmlsoap.org/soap/encoding/")
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8")


class ThreadingServer(socketserver.ThreadingMixIn, wsgiref.simple_server.WSGIServer):
    daemon_threads = True


class QuietHandler(wsgiref.simple_server.WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main():
    global state_dir
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    state_dir = args.dir
    # A fault the test asks for is no error of the peer: keep stderr quiet.
    logging.disable(logging.CRITICAL)

    app = Application([BasicService], tns=TNS, name="serverService",
                      in_protocol=Soap11(), out_protocol=Soap11())
    soap = WsgiApplication(app)

    server = wsgiref.simple_server.make_server("127.0.0.1", 0, None, ThreadingServer, QuietHandler)
    scheme = "http"
    if args.tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    url = "%s://127.0.0.1:%d/" % (scheme, port)
    wsdl_document = published_wsdl(app, url)
    rpc_document = published_wsdl(app, url, rpc=True)

    def wsgi(environ, start_response):
        c = control()
        if environ["REQUEST_METHOD"] == "GET":
            kind = c.get("wsdl", "ok")
            if kind == "missing":
                start_response("404 Not Found", [("Content-Type", "text/plain")])
                return [b"not found"]
            if kind == "garbage":
                start_response("200 OK", [("Content-Type", "text/html; charset=utf-8")])
                return ["<html><body>维护中</body></html>".encode("utf-8")]
            start_response("200 OK", [("Content-Type", "text/xml; charset=utf-8")])
            return [rpc_document if kind == "rpc" else wsdl_document]
        delay = float(c.get("delay", 0))
        if delay > 0:
            time.sleep(delay)
        body = environ["wsgi.input"].read(int(environ.get("CONTENT_LENGTH") or 0))
        with record_lock, open(os.path.join(state_dir, "envelopes.txt"), "ab") as f:
            f.write(body.replace(b"\n", b" ") + b"\n")
        environ["wsgi.input"] = io.BytesIO(body)
        return soap(environ, start_response)

    server.set_app(wsgi)
    print("PORT %d" % port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
