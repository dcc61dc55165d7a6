// Stand-in until the HTTP client is built: the asynchronous queue finds no
// HTTP request to run.
#pragma once

// The HTTP scheduler: finishes requests of ended worker threads and starts
// waiting ones.
void Http_Process();
