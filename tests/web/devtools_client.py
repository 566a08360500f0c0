"""A small client of Chromium's DevTools protocol over its WebSocket, on the
Python standard library alone: it sends commands and waits for their answers,
and queues the events it is sent, so a test can wait on them with a bound."""

import base64
import json
import os
import queue
import socket
import struct
import threading
import time
import urllib.parse


class DevToolsError(RuntimeError):
    pass


class WebSocket:
    """The client side of RFC 6455 for one connection: text frames out
    (masked, as a client must), text frames in, pings answered."""

    def __init__(self, url, timeout=30.0):
        parts = urllib.parse.urlparse(url)
        if parts.scheme != "ws":
            raise DevToolsError("only ws:// addresses are spoken: " + url)
        self.sock = socket.create_connection((parts.hostname, parts.port or 80), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        path = parts.path + ("?" + parts.query if parts.query else "")
        request = (
            f"GET {path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        header = b""
        while b"\r\n\r\n" not in header:
            chunk = self.sock.recv(1)
            if not chunk:
                raise DevToolsError("the browser closed the connection during the handshake")
            header += chunk
        if b" 101 " not in header.split(b"\r\n", 1)[0]:
            raise DevToolsError("the browser refused the WebSocket: " + header.decode(errors="replace"))
        self.sock.settimeout(None)
        self.send_lock = threading.Lock()

    def _read_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError
            data += chunk
        return data

    def _send_frame(self, opcode, payload):
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        with self.send_lock:
            self.sock.sendall(header + mask + masked)

    def send_text(self, text):
        self._send_frame(0x1, text.encode())

    def receive_text(self):
        """The next whole text message; None when the connection closed."""
        message = b""
        while True:
            try:
                b0, b1 = self._read_exact(2)
            except (EOFError, OSError):
                return None
            opcode = b0 & 0x0F
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read_exact(8))[0]
            mask = self._read_exact(4) if b1 & 0x80 else None
            payload = self._read_exact(n) if n else b""
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x8:
                return None
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode in (0x1, 0x2, 0x0):
                message += payload
                if b0 & 0x80:
                    return message.decode(errors="replace")

    def close(self):
        try:
            self._send_frame(0x8, b"")
        except OSError:
            pass
        self.sock.close()


class DevToolsSession:
    """One page target: Call(method, params) waits for the answer; events
    land in a queue that WaitFor reads with a wall-time bound."""

    def __init__(self, websocket_url):
        self.ws = WebSocket(websocket_url)
        self.next_id = 0
        self.answers = {}
        self.answered = threading.Condition()
        self.events = queue.Queue()
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            text = self.ws.receive_text()
            if text is None:
                break
            message = json.loads(text)
            if "id" in message:
                with self.answered:
                    self.answers[message["id"]] = message
                    self.answered.notify_all()
            else:
                self.events.put(message)
        with self.answered:
            self.closed = True
            self.answered.notify_all()

    def call(self, method, params=None, timeout=60.0):
        with self.answered:
            self.next_id += 1
            call_id = self.next_id
        self.ws.send_text(json.dumps({"id": call_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self.answered:
            while call_id not in self.answers:
                left = deadline - time.monotonic()
                if left <= 0 or self.closed:
                    raise DevToolsError(f"no answer to {method} within {timeout} s")
                self.answered.wait(left)
            answer = self.answers.pop(call_id)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def evaluate(self, expression, timeout=60.0):
        result = self.call(
            "Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True}, timeout
        )
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result.get("result", {}).get("value")

    def next_event(self, timeout):
        try:
            return self.events.get(timeout=max(0.0, timeout))
        except queue.Empty:
            return None

    def close(self):
        self.ws.close()
