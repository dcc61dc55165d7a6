# The client of network_server_reopen: connects to the game's server on a
# free port (peer.txt), waits until the game closes the connection, then
# connects again (to the server the game made anew) and says "AGAIN" until
# the game answers "OK".
import socket
import time

import peer_support as ps


def connect(port):
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            time.sleep(0.02)


path = ps.start()
port = ps.free_port(socket.SOCK_STREAM)
ps.ready(path, port)
first = connect(port)
ps.log("connected")
ps.log("the game closed it:", ps.receive_exactly(first, 1) == b"")
first.close()
while True:
    again = connect(port)
    again.sendall(b"AGAIN\0")
    answer = ps.receive_exactly(again, 3)
    again.close()
    if answer == b"OK\0":
        break
ps.log("the new server answered")
