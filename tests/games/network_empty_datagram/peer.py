# The other end of network_empty_datagram: answers the game's datagram
# socket with an empty datagram and then "AFTER"; told "next", sends the
# game's datagram server an empty datagram and then a framed "LATER".
import socket
import struct

import peer_support as ps

path = ps.start()
udp, port = ps.bound(socket.SOCK_DGRAM)
server_port = ps.free_port(socket.SOCK_DGRAM)
ps.ready(path, port, server_port)
data, game = udp.recvfrom(100)
ps.log("the game's socket says", data)
udp.sendto(b"", game)
udp.sendto(b"AFTER", game)
data, _ = udp.recvfrom(100)
ps.log("the game's socket says", data)
udp.sendto(b"", ("127.0.0.1", server_port))
udp.sendto(struct.pack("<III", 0xDEADC0DE, 12, 5) + b"LATER", ("127.0.0.1", server_port))
data, _ = udp.recvfrom(100)
ps.log("the game's socket says", data)
