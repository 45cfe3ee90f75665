// ask.cpp - the installed question and message handlers, console defaults.
#include "core/ask.h"

#include <cstdio>
#include <iostream>
#include <utility>

namespace {

int console_question(const std::string& line1, const std::string& line2) {
  std::cout << line1 << "\n" << line2 << std::flush;
  std::string answer;
  // An empty line and the end of input both give 0; otherwise only the first character of the line
  // counts, so "yes" answers 'y'.
  if (!std::getline(std::cin, answer) || answer.empty()) return 0;
  // The cast keeps a byte above 127 positive where char is signed: 0xE9 gives 233, not -23.
  return static_cast<unsigned char>(answer[0]);
}

void console_message(const std::string& line1, const std::string& line2) {
  std::cerr << line1 << "\n" << line2 << "\n";
}

ask_question_fn question_ = console_question;  // handler of ask_question
ask_message_fn message_ = console_message;     // handler of ask_message

}  // namespace

void set_ask_handlers(ask_question_fn question, ask_message_fn message) {
  // An empty function is replaced by the console default, so question_ can always be called;
  // calling an empty std::function would throw.
  question_ = question ? std::move(question) : ask_question_fn(console_question);
  message_ = message ? std::move(message) : ask_message_fn(console_message);
}

void reset_ask_handlers() { set_ask_handlers(nullptr, nullptr); }

int ask_question(const std::string& line1, const std::string& line2) { return question_(line1, line2); }

void ask_message(const std::string& line1, const std::string& line2) { message_(line1, line2); }
