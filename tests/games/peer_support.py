"""Helpers of the game tests' peers (a game folder's peer.py, started by
scripts/run-game-test with the path of peer.txt as its one argument).

A peer listens or sends on 127.0.0.1 only, on ports the system gives it,
writes what the game needs to know to peer.txt once it is ready, logs what
it sees to its standard output (the test's peer.log) and ends itself after a
bounded time even when nobody stops it.
"""
import os
import signal
import socket
import sys


def start(seconds=40):
    """Ends the peer after `seconds` in any case; returns the peer.txt path."""
    signal.signal(signal.SIGALRM, lambda *_: os._exit(3))
    signal.alarm(seconds)
    return sys.argv[1]


def log(*parts):
    print(*parts, flush=True)


def ready(path, *numbers):
    """Writes the numbers, one a line, to peer.txt whole (by renaming)."""
    partial = path + ".partial"
    with open(partial, "w") as out:
        for n in numbers:
            out.write("%d\n" % n)
    os.rename(partial, path)


def bound(kind, listen=True):
    """A TCP (socket.SOCK_STREAM) or UDP socket bound to 127.0.0.1 on a port
    the system chose, listening when it is TCP; the socket and its port."""
    s = socket.socket(socket.AF_INET, kind)
    s.bind(("127.0.0.1", 0))
    if kind == socket.SOCK_STREAM and listen:
        s.listen(4)
    return s, s.getsockname()[1]


def free_port(kind):
    """A port nothing holds any more: bound by the system's choice, then
    released (for the game to bind, or to find closed)."""
    s, port = bound(kind, listen=False)
    s.close()
    return port


def receive_exactly(connection, count):
    """count bytes from a stream, or fewer when the other side closed (or
    reset: the game's client sockets close abortively)."""
    data = b""
    while len(data) < count:
        try:
            piece = connection.recv(count - len(data))
        except ConnectionResetError:
            break
        if not piece:
            break
        data += piece
    return data
