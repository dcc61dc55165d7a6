# The other end of network_refused_connect: a port that takes connections,
# answering "PING" with "PONG", and a port where nothing listens.
import socket

import peer_support as ps

path = ps.start()
listener, port = ps.bound(socket.SOCK_STREAM)
closed = ps.free_port(socket.SOCK_STREAM)
ps.ready(path, port, closed)
connection, _ = listener.accept()
data = ps.receive_exactly(connection, 4)
ps.log("the connected socket says", data)
connection.sendall(b"PONG\0")
ps.receive_exactly(connection, 1)
