# The other end of network_received_buffer: a TCP port that sends "HELLO"
# to whoever connects, and a WebSocket port that upgrades the connection and
# sends "HELLO" in one binary frame (peer.txt: the TCP port, then the
# WebSocket one).
import base64
import hashlib
import socket

import peer_support as ps

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

path = ps.start()
tcp, tcp_port = ps.bound(socket.SOCK_STREAM)
ws, ws_port = ps.bound(socket.SOCK_STREAM)
ps.ready(path, tcp_port, ws_port)

plain, _ = tcp.accept()
plain.sendall(b"HELLO")
ps.log("sent HELLO on TCP")

upgraded, _ = ws.accept()
request = b""
while b"\r\n\r\n" not in request:
    piece = upgraded.recv(4096)
    if not piece:
        break
    request += piece
key = b""
for line in request.split(b"\r\n"):
    name, _, value = line.partition(b":")
    if name.strip().lower() == b"sec-websocket-key":
        key = value.strip()
accept = base64.b64encode(hashlib.sha1(key + GUID).digest())
upgraded.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
upgraded.sendall(bytes([0x82, 5]) + b"HELLO")
ps.log("sent HELLO in a WebSocket frame")
ps.receive_exactly(upgraded, 1)
